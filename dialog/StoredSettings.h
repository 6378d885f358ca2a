// What the desktop program and the IDE wizard keep from one run to the next
// (the chooser's folder, the timeout, window and panel sizes), in the user's
// configuration (~/.config/tessel/tessel.conf). Never a password.
#pragma once

#include <QString>
#include <QVariant>

QVariant StoredValue(const QString& AKey, const QVariant& ADefault = {});
void StoreValue(const QString& AKey, const QVariant& AValue);

// The folder a file chooser starts in: that of APath when it names a file or
// folder that is there, else the one stored under AKey when it is there, else
// the working folder.
QString StartFolder(const QString& APath, const QString& AKey);
