// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/dialogs.h"

#include <memory>

class QNetworkAccessManager;

namespace zlv {

// The program's own dialogs and message boxes: Qt's file dialogs and boxes,
// and each feature's dialog for its question.
class WidgetDialogs final : public DialogTable
{
public:
    WidgetDialogs();
    ~WidgetDialogs() override;

    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    void showError(QWidget *parent, const QString &caption, const QString &text) override;
    void showWarning(QWidget *parent, const QString &caption, const QString &text) override;

private:
    // The program's one network manager, made at the first sync.
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// "Name|*.a;*.b" as a Qt name filter, "Name (*.a *.b)".
QString qtNameFilter(const QString &filter);

} // namespace zlv
