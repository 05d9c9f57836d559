// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' import and sync, on Qt Network and the keyring: what the
// window module opens at the first "Импорт из календаря…" or
// "Синхронизация с календарём…".

#include "app/moduledialogs.h"
#include "app/modules.h"
#include "caldav/passwordstore.h"
#include "ui/importdialog/importdialog.h"
#include "ui/syncdialog/syncdialog.h"

#include <QNetworkAccessManager>

#include <memory>
#include <type_traits>

namespace {

class NetworkDialogs final : public zlv::ServerDialogs
{
public:
    std::optional<zlv::ScheduleValues> askImport(
        QWidget *parent, const zlv::ImportQuestion &question, zlv::Dialogs &files) override
    {
        zlv::ImportDialog dialog(question, files, parent);
        if (dialog.exec() != QDialog::Accepted || !dialog.imported())
            return std::nullopt;
        return dialog.imported()->values;
    }

    void showSync(QWidget *parent, const zlv::SyncQuestion &question) override
    {
        if (!m_network)
            m_network = std::make_unique<QNetworkAccessManager>();
        zlv::caldav::KeyringPasswordStore keyring;
        zlv::SyncDialog dialog(question, *m_network, keyring, parent);
        dialog.exec();
    }

private:
    // The program's one network manager, made at the first sync.
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT zlv::ServerDialogs *zlvServerDialogs()
{
    static_assert(std::is_same_v<decltype(&zlvServerDialogs), zlv::ServerDialogsFactory>);
    return new NetworkDialogs;
}
