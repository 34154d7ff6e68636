#include "app/LayoutLoader.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

void RegisterProgramWidgetClasses() {
    // The keyboard picture; the layouts name it by its class.
    const WidgetFactory keyboardPicture = [](QWidget* parent) -> QWidget* {
        return new CoordButtonImage(parent);
    };
    RegisterWidgetClass(QStringLiteral("CoordButtonImage"), keyboardPicture);
    RegisterWidgetClass(QStringLiteral("keylume::CoordButtonImage"), keyboardPicture);
}

}  // namespace keylume
