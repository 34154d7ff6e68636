#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdlib>
#include <string>

namespace keylume::testing {

// A fresh folder under KEYLUME_TEST_TMP for one test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        QDir().mkpath(QStringLiteral(KEYLUME_TEST_TMP));
        std::string pattern = std::string(KEYLUME_TEST_TMP) + "/app-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = QString::fromStdString(pattern);
    }
    ~ScratchFolder() { QDir(path_).removeRecursively(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& Path() const { return path_; }
    QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Writes `text` to `name` (folders below are created).
    void Write(const QString& name, const QByteArray& text) const {
        const QString path = File(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(text);
    }

  private:
    QString path_;
};

// The resource folder of the source tree.
inline QString SourceResourceFolder() {
    return QStringLiteral(KEYLUME_SOURCE_DIR "/uires");
}

}  // namespace keylume::testing
