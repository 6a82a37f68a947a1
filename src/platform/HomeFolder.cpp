#include "platform/HomeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kvor {

namespace {

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

} // namespace

bool FolderIsWritable(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    // Created and removed again: permission bits and Windows' access() miss ACLs.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kvor-write-test-XXXXXX")));
    return probe.open();
}

QString ChooseHomeFolder(const QString& programFolder, const QString& documentsFolder,
                         const QString& userHome, const FolderCheck& writable) {
    QString last;
    for (const QString& folder : {programFolder, documentsFolder, userHome}) {
        if (folder.isEmpty()) {
            continue;
        }
        if (writable(folder)) {
            return WithTrailingSlash(folder);
        }
        last = folder;
    }
    return WithTrailingSlash(last);
}

QString ProgramHomeFolder() {
    return ChooseHomeFolder(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                            QDir::homePath());
}

} // namespace kvor
