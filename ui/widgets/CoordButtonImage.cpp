/*
 * Draws a keyboard picture whose key rectangles come from a positions file, scaled to fit the
 * widget with its aspect kept and centred. Key coordinates stay in the background picture's design
 * space. Scale and Offset map that space to widget pixels, paintEvent draws in it, and ToDesign
 * maps mouse positions back before FindButton. Clicks from the mouse, or from Return, Enter or
 * Space on the focused key, go through FireClick: first to the listener, then to the selection
 * rule. A generation counter lets a handler see that a listener reloaded the keys during a click.
 */
#include "ui/widgets/CoordButtonImage.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/widgets/CoordButtonPositions.h"
#include "ui/widgets/ScalablePicture.h"

namespace keylume {

// The picture's name as it was given, and the loaded picture; the getters return the name.
struct CoordButtonImage::PictureSlot {
    QString name;
    std::unique_ptr<ScalablePicture> picture;
};

namespace {

// One resolver for every widget, empty until SetResourceResolver sets one.
CoordButtonImage::ResourceResolver& Resolver() {
    static CoordButtonImage::ResourceResolver resolver;
    return resolver;
}

// So 0 becomes opaque black rather than transparent.
QColor ToQColor(uint32_t value) {
    // Plain 0xRRGGBB values are opaque; only a non-zero top byte carries alpha.
    return (value >> 24) == 0 ? QColor::fromRgb(value) : QColor::fromRgba(value);
}

// The mouse buttons held and the Shift and Control modifiers as MouseKeyState bits; other
// modifiers are dropped.
uint32_t KeyStateOf(const QMouseEvent& event) {
    uint32_t state = 0;
    const Qt::MouseButtons buttons = event.buttons();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (buttons & Qt::LeftButton) state |= MouseKeyState::kLeftButton;
    if (buttons & Qt::RightButton) state |= MouseKeyState::kRightButton;
    if (buttons & Qt::MiddleButton) state |= MouseKeyState::kMiddleButton;
    if (buttons & Qt::XButton1) state |= MouseKeyState::kXButton1;
    if (buttons & Qt::XButton2) state |= MouseKeyState::kXButton2;
    if (modifiers & Qt::ShiftModifier) state |= MouseKeyState::kShift;
    if (modifiers & Qt::ControlModifier) state |= MouseKeyState::kControl;
    return state;
}

// "2", "0x2", "0X2"; anything unreadable selects nothing.
int ParseSelectionType(const QVariant& value) {
    bool ok = false;
    int type = 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        // Hex only with the 0x prefix, in either case: "ff" without it fails and gives 0.
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            type = text.mid(2).toInt(&ok, 16);
        else
            type = text.toInt(&ok, 10);
    } else {
        // Numbers and other variants are converted directly; a failed conversion also gives 0.
        type = value.toInt(&ok);
    }
    return ok ? type : 0;
}

// The layout attributes; a dynamic property spelt in another case maps here.
constexpr const char* kAttributes[] = {"bg", "chking", "chked", "crdxml", "type"};

}  // namespace

void CoordButtonImage::SetResourceResolver(ResourceResolver resolver) {
    Resolver() = std::move(resolver);
}

// An empty name gives an empty path without consulting the resolver. An installed resolver takes
// over completely. Otherwise absolute paths pass through unchanged, and relative ones, with
// leading backslashes removed, are joined to the executable's directory.
QString CoordButtonImage::ResolveResource(const QString& name) {
    if (name.isEmpty()) return {};
    if (Resolver()) return Resolver()(name);
    if (QDir::isAbsolutePath(name)) return name;
    QString relative = name;
    while (relative.startsWith(QLatin1Char('\\'))) relative.remove(0, 1);
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
}

// Accepts kLayoutClass or "window", in any case.
bool CoordButtonImage::IsLayoutClass(const QString& layoutClass) {
    return layoutClass.compare(QLatin1String(kLayoutClass), Qt::CaseInsensitive) == 0 ||
           layoutClass.compare(QLatin1String("window"), Qt::CaseInsensitive) == 0;
}

CoordButtonImage::CoordButtonImage(QWidget* parent)
    : QWidget(parent),
      background_(std::make_unique<PictureSlot>()),
      hover_(std::make_unique<PictureSlot>()),
      checked_(std::make_unique<PictureSlot>()) {
    // Mouse tracking delivers move events with no button held, which hovering needs.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Strong focus lets both Tab and clicks give the widget the keyboard for arrow navigation.
    setFocusPolicy(Qt::StrongFocus);
}

CoordButtonImage::~CoordButtonImage() = default;

// An empty name clears the slot and succeeds. A picture that fails to load leaves the slot and its
// name as they were, and returns false. Only a new picture updates the geometry, since sizeHint
// follows the background's size.
bool CoordButtonImage::SetPicture(PictureSlot& slot, const QString& name) {
    if (name.isEmpty()) {
        slot.name.clear();
        slot.picture.reset();
        update();
        return true;
    }
    std::unique_ptr<ScalablePicture> picture = ScalablePicture::Load(ResolveResource(name));
    if (!picture) return false;
    slot.name = name;
    slot.picture = std::move(picture);
    updateGeometry();
    update();
    return true;
}

bool CoordButtonImage::SetBackground(const QString& name) {
    return SetPicture(*background_, name);
}
bool CoordButtonImage::SetHoverPicture(const QString& name) {
    return SetPicture(*hover_, name);
}
bool CoordButtonImage::SetCheckedPicture(const QString& name) {
    return SetPicture(*checked_, name);
}
QString CoordButtonImage::Background() const {
    return background_->name;
}
QString CoordButtonImage::HoverPicture() const {
    return hover_->name;
}
QString CoordButtonImage::CheckedPicture() const {
    return checked_->name;
}

bool CoordButtonImage::SetPositionsFile(const QString& name) {
    positionsFile_ = name;
    // Bumped on every call, even for the same name, so a click in progress can tell that its index
    // is stale.
    ++positionsGeneration_;
    bool loaded = true;
    if (name.isEmpty())
        buttons_.clear();
    else
        loaded = LoadCoordButtonsFromFile(ResolveResource(name), buttons_);
    // The old focus index and tooltip may name a key that no longer exists.
    focusKey_ = -1;
    setToolTip(QString());
    update();
    return loaded;
}

void CoordButtonImage::SetSelectionType(int type) {
    selectionType_ = type;
}

void CoordButtonImage::SetSelectionTypeValue(const QVariant& value) {
    selectionType_ = ParseSelectionType(value);
}

// The first match in list order wins, while the hover tooltip takes the last key that contains the
// point.
int CoordButtonImage::FindButton(int x, int y) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].Contains(x, y)) return static_cast<int>(i);
    }
    return -1;
}

int CoordButtonImage::FindButtonById(int32_t id) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void CoordButtonImage::SetButtonTip(int32_t id, const QString& tip) {
    // kAllButtons applies to every key; an unknown id changes nothing but still repaints.
    if (id == kAllButtons) {
        for (CoordButton& button : buttons_) button.tip = tip;
    } else if (int i = FindButtonById(id); i >= 0) {
        buttons_[i].tip = tip;
    }
    update();
}

void CoordButtonImage::SetButtonChecked(int32_t id, bool checked) {
    if (id == kAllButtons) {
        for (CoordButton& button : buttons_) button.checked = checked;
    } else if (int i = FindButtonById(id); i >= 0) {
        buttons_[i].checked = checked;
    }
    update();
}

void CoordButtonImage::ToggleButtonChecked(int32_t id) {
    if (id == kAllButtons) {
        for (CoordButton& button : buttons_) button.checked = !button.checked;
    } else if (int i = FindButtonById(id); i >= 0) {
        buttons_[i].checked = !buttons_[i].checked;
    }
    update();
}

bool CoordButtonImage::GetButton(int32_t id, CoordButton* out) const {
    const int i = FindButtonById(id);
    if (i < 0) return false;
    if (out) *out = buttons_[i];
    return true;
}

QSize CoordButtonImage::sizeHint() const {
    if (background_->picture) return background_->picture->Size();
    // Without a background the widget asks for 900 by 300.
    return QSize(900, 300);
}

QSize CoordButtonImage::minimumSizeHint() const {
    // A third of the hint: 900 by 300 gives 300 by 100.
    return sizeHint() / 3;
}

// Without a usable background the widget's own size is the design, which makes Scale 1 and Offset
// zero.
QSizeF CoordButtonImage::DesignSize() const {
    if (background_->picture && !background_->picture->Size().isEmpty())
        return QSizeF(background_->picture->Size());
    return QSizeF(size());
}

qreal CoordButtonImage::Scale() const {
    const QSizeF design = DesignSize();
    if (design.isEmpty() || size().isEmpty()) return 1.0;
    // The smaller ratio keeps the aspect: a 900×300 design in a 600×600 widget scales by 0.667, to
    // 600×200.
    return std::min(width() / design.width(), height() / design.height());
}

QPointF CoordButtonImage::Offset() const {
    const QSizeF drawn = DesignSize() * Scale();
    // Centres what is drawn: for that case the offset is (0, 200).
    return QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
}

QRectF CoordButtonImage::KeyRectInWidget(const CoordButton& button) const {
    const qreal s = Scale();
    const QPointF o = Offset();
    return QRectF(button.left * s + o.x(), button.top * s + o.y(),
                  (qreal(button.right) - button.left) * s, (qreal(button.bottom) - button.top) * s);
}

QPoint CoordButtonImage::ToDesign(QPointF widgetPoint) const {
    const QPointF p = (widgetPoint - Offset()) / Scale();
    // Floor rather than truncation, so points left of or above the picture get negative
    // coordinates and hit no key.
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

// A dynamic property set as, for example, BG is copied to bg, so layouts that spell an attribute
// in another case still set it. A name already in the expected case is skipped, which also stops
// the copy from repeating.
bool CoordButtonImage::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        for (const char* attribute : kAttributes) {
            if (name.compare(attribute, Qt::CaseInsensitive) == 0 && name != attribute) {
                const QVariant value = property(name.constData());
                if (value.isValid()) setProperty(attribute, value);
                break;
            }
        }
    }
    return QWidget::event(event);
}

void CoordButtonImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ratio of the device really painted on (the backing store of the
    // screen, or an image given to render()), which the painter's own device,
    // the widget, does not tell when the painting is redirected.
    const QPaintDevice* target =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();

    // Everything is drawn in design coordinates, scaled by one factor.
    const qreal scale = Scale();
    const QSizeF design = DesignSize();
    painter.translate(Offset());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Key colours first: they show through the transparent parts of the picture.
    for (const CoordButton& button : buttons_) {
        // Right and bottom are exclusive, hence the minus one in the inclusive QRect; empty or
        // inverted keys are skipped.
        const QRect area(QPoint(button.left, button.top),
                         QPoint(button.right - 1, button.bottom - 1));
        if (!area.isEmpty()) painter.fillRect(area, ToQColor(button.color));
    }

    // The pictures are rendered at the size they appear on the device, so
    // they stay sharp at any scale and pixel ratio.
    const QSize drawnSize = (design * scale).toSize();
    if (ScalablePicture* picture = background_->picture.get()) {
        const QImage& pixels = picture->Pixels(drawnSize, dpr);
        // Drawn into the design rectangle; the painter's scale brings it back to the pixel size it
        // was rendered at.
        painter.drawImage(QRectF(QPointF(0, 0), design), pixels, QRectF(pixels.rect()));
    }

    // Overlays share the key rectangles' coordinates; a checked key is drawn
    // over a hovered one.
    auto drawOverlay = [&](PictureSlot& slot, bool CoordButton::*flag) {
        ScalablePicture* picture = slot.picture.get();
        if (!picture || picture->Size().isEmpty()) return;
        // Each overlay is a picture at design size; each key copies its own rectangle from it.
        const QImage& pixels = picture->Pixels((QSizeF(picture->Size()) * scale).toSize(), dpr);
        // Design units to pixels of the rendered image: a 900-wide picture rendered 1800 pixels
        // wide gives 2.
        const qreal sx = qreal(pixels.width()) / picture->Size().width();
        const qreal sy = qreal(pixels.height()) / picture->Size().height();
        for (const CoordButton& button : buttons_) {
            if (!(button.*flag) || button.right <= button.left || button.bottom <= button.top)
                continue;
            const QRectF area(button.left, button.top, qreal(button.right) - button.left,
                              qreal(button.bottom) - button.top);
            const QRectF source(area.x() * sx, area.y() * sy, area.width() * sx,
                                area.height() * sy);
            painter.drawImage(area, pixels, source);
        }
    };
    drawOverlay(*hover_, &CoordButton::hovered);
    drawOverlay(*checked_, &CoordButton::checked);

    // The keyboard focus mark: a white ring in a dark outline around the
    // focused key, plain against any key colour.
    if (hasFocus() && focusKey_ >= 0 && focusKey_ < static_cast<int>(buttons_.size())) {
        const CoordButton& button = buttons_[focusKey_];
        // Reset so the ring's pen widths are in widget pixels and do not scale with the picture.
        painter.resetTransform();
        const QRectF ring = KeyRectInWidget(button).adjusted(-2, -2, 2, 2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x10, 0x12, 0x17), 6));
        painter.drawRoundedRect(ring, 5, 5);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRoundedRect(ring, 5, 5);
    }
}

bool CoordButtonImage::FireClick(int index, int phase, uint32_t keyState, int x, int y) {
    // The id is read before the listener runs, because the listener may reload buttons_.
    const int32_t id = buttons_[index].id;
    if (listener_) {
        // The listener may run a modal dialog; the widget may be gone after it.
        QPointer<CoordButtonImage> self(this);
        const int handled =
            listener_->OnCoordButtonClick(id, buttons_[index].name, phase, keyState, x, y);
        // False tells the callers to stop before they touch any member of a widget that is gone.
        if (!self) return false;
        // A non-zero result means the listener handled the click, and the selection rule is
        // skipped.
        if (handled != 0) return true;
    }
    // Only a press changes the selection; releases and other selection types only repaint.
    if (phase == kCoordButtonPress) {
        // Every key is unchecked and then this one toggled, so after a press exactly this key is
        // checked, even if it was checked already.
        if (selectionType_ == kSelectSingle) {
            for (CoordButton& button : buttons_) button.checked = false;
            update();
            ToggleButtonChecked(id);
        } else if (selectionType_ == kSelectToggle) {
            ToggleButtonChecked(id);
        }
    }
    update();
    return true;
}

void CoordButtonImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    const QPoint p = ToDesign(event->position());
    const int index = FindButton(p.x(), p.y());
    if (index < 0) return;
    SetFocusedKey(index);  // the keyboard goes on from the key clicked last
    // Compared after the click, because a replaced key list would make index point at another key
    // or past the end.
    const unsigned generation = positionsGeneration_;
    if (!FireClick(index, kCoordButtonPress, KeyStateOf(*event), p.x(), p.y())) return;
    if (generation != positionsGeneration_) return;  // the listener reloaded the keys
    buttons_[index].pressed = true;
    update();
}

void CoordButtonImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    event->accept();
    const QPoint p = ToDesign(event->position());
    const int index = FindButton(p.x(), p.y());
    if (index < 0) return;
    const unsigned generation = positionsGeneration_;
    // A release fires only over a key that saw the press; releasing over another key just clears
    // that key's pressed flag.
    if (buttons_[index].pressed &&
        !FireClick(index, kCoordButtonRelease, KeyStateOf(*event), p.x(), p.y()))
        return;
    if (generation != positionsGeneration_) return;
    buttons_[index].pressed = false;
    update();
}

void CoordButtonImage::UpdateHover(int x, int y) {
    const CoordButton* top = nullptr;
    bool changed = false;
    for (CoordButton& button : buttons_) {
        const bool inside = button.Contains(x, y);
        changed |= button.hovered != inside;
        button.hovered = inside;
        if (inside) top = &button;  // the last one in list order wins the tooltip
    }
    // The tip wins over the name, and a key without a tip shows its name.
    const QString text = top ? (top->tip.isEmpty() ? top->name : top->tip) : QString();
    if (text != toolTip()) {
        setToolTip(text);
        // A tooltip already on screen follows the mouse to the next key.
        if (QToolTip::isVisible()) {
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(
                    mapToGlobal(QPointF(QPointF(x, y) * Scale() + Offset()).toPoint()), text, this);
        }
    }
    if (changed) update();
}

void CoordButtonImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ToDesign(event->position());
    UpdateHover(p.x(), p.y());
    event->accept();
}

void CoordButtonImage::leaveEvent(QEvent* event) {
    for (CoordButton& button : buttons_) button.hovered = false;
    setToolTip(QString());
    update();
    QWidget::leaveEvent(event);
}

void CoordButtonImage::SetFocusedKey(int index) {
    // Out-of-range indexes become -1, meaning no focused key; an unchanged index neither announces
    // nor repaints.
    if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
    if (index == focusKey_) return;
    focusKey_ = index;
    AnnounceFocusedKey();
    update();
}

QString CoordButtonImage::FocusedKeyText() const {
    if (focusKey_ < 0 || focusKey_ >= static_cast<int>(buttons_.size())) return {};
    const CoordButton& button = buttons_[focusKey_];
    // A tip equal to the name is not repeated; name A with tip Macro reads "A: Macro".
    if (button.tip.isEmpty() || button.tip == button.name) return button.name;
    return button.name + QStringLiteral(": ") + button.tip;
}

void CoordButtonImage::AnnounceFocusedKey() {
    // Screen readers read the focused key from the description, which changes
    // as the focus mark moves.
    setAccessibleDescription(FocusedKeyText());
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Measures from the focused key's centre in the direction (dx, dy): along is the distance ahead
// and across the distance sideways. Moving right from a centre at (10,10), a key centred at
// (30,10) costs 20, and one at (20,25) costs 10 + 3×15 = 55, so the key in the same row wins
// although it is farther.
int CoordButtonImage::NeighbourKey(int dx, int dy) const {
    if (focusKey_ < 0 || focusKey_ >= static_cast<int>(buttons_.size())) return -1;
    const CoordButton& from = buttons_[focusKey_];
    const qreal fx = (from.left + from.right) / 2.0;
    const qreal fy = (from.top + from.bottom) / 2.0;
    int best = -1;
    qreal bestCost = std::numeric_limits<qreal>::max();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const CoordButton& to = buttons_[i];
        // Empty or inverted keys cannot take the focus.
        if (static_cast<int>(i) == focusKey_ || to.right <= to.left || to.bottom <= to.top)
            continue;
        const qreal along =
            ((to.left + to.right) / 2.0 - fx) * dx + ((to.top + to.bottom) / 2.0 - fy) * dy;
        const qreal across = std::abs(((to.left + to.right) / 2.0 - fx) * dy) +
                             std::abs(((to.top + to.bottom) / 2.0 - fy) * dx);
        if (along <= 0.5) continue;  // not in that direction
        // Keys in the same row or column come first: sideways distance weighs more.
        const qreal cost = along + 3 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = static_cast<int>(i);
        }
    }
    // -1 when no key lies that way, which leaves the focus where it is.
    return best;
}

void CoordButtonImage::ActivateFocusedKey() {
    if (focusKey_ < 0 || focusKey_ >= static_cast<int>(buttons_.size())) return;
    const CoordButton& button = buttons_[focusKey_];
    // The key's integer centre in design units, passed as a mouse position would be.
    const int x = (button.left + button.right) / 2;
    const int y = (button.top + button.bottom) / 2;
    const int index = focusKey_;
    const unsigned generation = positionsGeneration_;
    // As a mouse click: the press, then the release over the same key.
    if (!FireClick(index, kCoordButtonPress, 0, x, y)) return;
    // Checked after each step, as either FireClick may reload the keys.
    if (generation != positionsGeneration_) return;
    buttons_[index].pressed = true;
    if (!FireClick(index, kCoordButtonRelease, 0, x, y)) return;
    if (generation != positionsGeneration_) return;
    buttons_[index].pressed = false;
    update();
}

void CoordButtonImage::keyPressEvent(QKeyEvent* event) {
    // With no keys, every key press is passed on.
    if (buttons_.empty()) return QWidget::keyPressEvent(event);
    // -2 means no key was chosen yet. The event is accepted even when NeighbourKey finds nothing,
    // so the arrow key goes no further.
    int next = -2;
    switch (event->key()) {
        case Qt::Key_Left:
            next = NeighbourKey(-1, 0);
            break;
        case Qt::Key_Right:
            next = NeighbourKey(1, 0);
            break;
        case Qt::Key_Up:
            next = NeighbourKey(0, -1);
            break;
        case Qt::Key_Down:
            next = NeighbourKey(0, 1);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = static_cast<int>(buttons_.size()) - 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            ActivateFocusedKey();
            return;
        default:
            return QWidget::keyPressEvent(event);
    }
    event->accept();
    if (next >= 0) SetFocusedKey(next);
}

void CoordButtonImage::focusInEvent(QFocusEvent* event) {
    // The first key gets the mark on the first focus; a remembered key is kept.
    if (focusKey_ < 0 && !buttons_.empty()) SetFocusedKey(0);
    // Announced even when the key is unchanged, so a screen reader names the key on entering.
    AnnounceFocusedKey();
    update();
    QWidget::focusInEvent(event);
}

void CoordButtonImage::focusOutEvent(QFocusEvent* event) {
    // The repaint removes the ring, which paintEvent draws only while the widget has focus.
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace keylume
