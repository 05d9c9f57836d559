// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zlv {

// Where the settings file lives; tests point it elsewhere.
class SettingsLocation
{
public:
    virtual ~SettingsLocation() = default;
    virtual QString settingsFilePath() const = 0;
};

// "zlv1.ini" in the folder of the running executable, never the current
// folder; built anew on every call.
class ExecutableSettingsLocation final : public SettingsLocation
{
public:
    QString settingsFilePath() const override;
};

} // namespace zlv
