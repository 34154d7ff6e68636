#include <QFileInfo>

#include "app/LayoutLoader.h"
#include "app/ResourceIndex.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

void RegisterProgramWidgetClasses() {
    // The keyboard picture; layouts name it by its layout class ("cbimg") or,
    // as Qt Designer writes it, by its C++ class.
    const WidgetFactory keyboardPicture = [](QWidget* parent) -> QWidget* {
        return new CoordButtonImage(parent);
    };
    RegisterWidgetClass(QString::fromLatin1(CoordButtonImage::kLayoutClass), keyboardPicture);
    RegisterWidgetClass(QStringLiteral("CoordButtonImage"), keyboardPicture);
    RegisterWidgetClass(QStringLiteral("keylume::CoordButtonImage"), keyboardPicture);

    // Its pictures and positions file are named as resources ("main:..."),
    // or as files inside the resource folder.
    CoordButtonImage::SetResourceResolver([](const QString& name) -> QString {
        const ResourceIndex& resources = GetResourceIndex();
        if (const QString path = resources.FilePath(name); !path.isEmpty()) return path;
        if (name.contains(QLatin1Char(':')) || resources.Folder().isEmpty()) return QString();
        const QString inFolder = resources.Folder() + QLatin1Char('/') + name;
        return QFileInfo::exists(inFolder) ? inFolder : QString();
    });
}

}  // namespace keylume
