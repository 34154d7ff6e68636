// Fuzz entry points of the resource set's files and the keyboard picture's positions.
#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

#include "app/MenuResource.h"
#include "app/ResourceIndex.h"
#include "app/TsTranslator.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzTargets.h"
#include "ui/widgets/CoordButtonPositions.h"

namespace keylume::fuzz {

int PositionsXml(const uint8_t* data, size_t size) {
    std::vector<CoordButton> buttons;
    LoadCoordButtonsFromText(std::string_view(reinterpret_cast<const char*>(data), size), buttons);
    return 0;
}

// Paths of the index must never lead out of the resource folder.
int ResourceIndexFile(const uint8_t* data, size_t size) {
    WriteInput("uires.idx", data, size);
    ResourceIndex index;
    index.Load(QString::fromStdString(ScratchFolder()));
    const QString folder = index.Folder();
    for (const QString& path : index.Entries()) {
        if (!path.startsWith(folder + QLatin1Char('/'))) __builtin_trap();
    }
    return 0;
}

int TranslatorFile(const uint8_t* data, size_t size) {
    TsTranslator translator;
    translator.LoadFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

int MenuFile(const uint8_t* data, size_t size) {
    (void)MenuResource::FromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

}  // namespace keylume::fuzz
