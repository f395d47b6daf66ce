// A file that "Log to file…" refuses: a CSV file of other data than the panel's log.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Writes it in `folder`; its path, or an empty one when it could not be written.
inline QString writeNoLogFile(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("other.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("time,a_min\n") < 0)
        return {};
    return path;
}
