/*
 * Keeps values between runs in one QSettings store, opened afresh on each call, and chooses the
 * folder a file chooser starts in.
 */
#include "StoredSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QSettings Store() { return QSettings(QStringLiteral("tessel"), QStringLiteral("tessel")); }

}  // namespace

QVariant StoredValue(const QString& AKey, const QVariant& ADefault) { return Store().value(AKey, ADefault); }

void StoreValue(const QString& AKey, const QVariant& AValue) { Store().setValue(AKey, AValue); }

QString StartFolder(const QString& APath, const QString& AKey) {
  if (!APath.isEmpty()) {
    const QFileInfo Path(APath);
    if (Path.isDir()) return Path.absoluteFilePath();
    if (Path.absoluteDir().exists()) return Path.absolutePath();
  }
  const QString Stored = StoredValue(AKey).toString();
  if (!Stored.isEmpty() && QFileInfo(Stored).isDir()) return Stored;
  return QDir::currentPath();
}
