#include "ui/main/LightingPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>

#include "app/NamedIds.h"
#include "app/WidgetLookup.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"
#include "ui/main/EffectPages.h"
#include "ui/main/MainWindowTexts.h"

namespace keylume {

namespace {

bool IsEffect(int effect) {
    return effect >= 0 && effect < kEffectCount;
}

bool IsSideMode(int mode) {
    return mode >= 0 && mode < kSideModeCount;
}

int CurrentIndex(const QComboBox* combo) {
    return combo ? combo->currentIndex() : -1;
}

// Shows `value` on a slider (clamped into its range) without raising a
// position event: loading a page is no change by the user.
void ShowOnSlider(QSlider* slider, int value) {
    if (!slider) return;
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

// A slider's value as the settings keep it: the low byte of its position;
// `fallback` when the layout has no such slider.
uint8_t SliderByte(const QSlider* slider, uint8_t fallback) {
    return slider ? static_cast<uint8_t>(slider->value() & 0xFF) : fallback;
}

void ShowTabPage(QWidget* tabs, int page) {
    if (auto* stack = qobject_cast<QStackedWidget*>(tabs)) {
        stack->setCurrentIndex(page);
    } else if (auto* tabWidget = qobject_cast<QTabWidget*>(tabs)) {
        tabWidget->setCurrentIndex(page);
    }
}

template <class T>
T* FindPageWidget(QWidget* root, std::string_view name, std::string_view layoutClass) {
    const QString qname = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (T* found = FindWidgetByName<T>(root, qname, layoutClass)) return found;
    return FindWidgetById<T>(root, NamedIdOf(name), layoutClass);
}

bool IsEffectRadioId(int id) {
    return (id >= widget_id::radio_direction_left_0 && id <= widget_id::radio_direction_right_0) ||
           (id >= widget_id::radio_loader_left_3 && id <= widget_id::radio_loader_right_3);
}

}  // namespace

LightingPage::LightingPage(LightingSettings& lighting, SideLightSettings& side, Sender sender)
    : lighting_(lighting), side_(side), sender_(std::move(sender)) {}

LightingPage::Widgets LightingPage::FindWidgets(QWidget* root) {
    Widgets w;
    w.effectCombo = FindPageWidget<QComboBox>(root, "cbx_color_effect", "combobox");
    w.effectTabs = FindPageWidget<QWidget>(root, "tab_color_effect", "tabctrl");
    w.sideCombo = FindPageWidget<QComboBox>(root, "cbx_side_color_effect", "combobox");
    w.sideSlider = FindPageWidget<QSlider>(root, "bar_side_brightness", "sliderbar");
    w.sideSliderLabel = FindPageWidget<QWidget>(root, "text_side_brightness", "window");
    w.speedSliders = {
        FindPageWidget<QSlider>(root, "bar_general_speed_0", "sliderbar"),
        FindPageWidget<QSlider>(root, "bar_general_speed_1", "sliderbar"),
        nullptr,
        FindPageWidget<QSlider>(root, "bar_general_speed_3", "sliderbar"),
    };
    w.brightnessSliders = {
        FindPageWidget<QSlider>(root, "bar_const_brightness_0", "sliderbar"),
        FindPageWidget<QSlider>(root, "bar_const_brightness_1", "sliderbar"),
        FindPageWidget<QSlider>(root, "bar_const_brightness_2", "sliderbar"),
        FindPageWidget<QSlider>(root, "bar_const_brightness_3", "sliderbar"),
    };
    w.directionRadios = RadioSet({
        FindPageWidget<QAbstractButton>(root, "radio_direction_left_0", "button"),
        FindPageWidget<QAbstractButton>(root, "radio_direction_right_0", "button"),
    });
    w.loaderRadios = RadioSet({
        FindPageWidget<QAbstractButton>(root, "radio_loader_left_3", "button"),
        FindPageWidget<QAbstractButton>(root, "radio_loader_center_3", "button"),
    });
    w.loaderRightRadio = FindPageWidget<QAbstractButton>(root, "radio_loader_right_3", "button");
    return w;
}

void LightingPage::Bind(const Widgets& widgets) {
    w_ = widgets;
    for (QComboBox* combo : {w_.effectCombo, w_.sideCombo}) {
        if (!combo) continue;
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo] { OnComboSelectionChanged(combo); });
    }
    auto subscribe = [this](QSlider* slider, void (LightingPage::*handler)()) {
        if (!slider) return;
        // Every position counts, also while the thumb is dragged.
        slider->setTracking(true);
        connect(slider, &QSlider::valueChanged, this, [this, handler] { (this->*handler)(); });
    };
    for (QSlider* slider : w_.speedSliders)
        subscribe(slider, &LightingPage::OnEffectControlChanged);
    for (QSlider* slider : w_.brightnessSliders)
        subscribe(slider, &LightingPage::OnEffectControlChanged);
    subscribe(w_.sideSlider, &LightingPage::OnSideSliderMoved);
    if (w_.sideSliderLabel) w_.sideSliderLabel->installEventFilter(this);
}

void LightingPage::OnComboSelectionChanged(QObject* sender) {
    if (!qobject_cast<QComboBox*>(sender)) return;
    const int id = WidgetId(sender);
    if (id == widget_id::cbx_color_effect) {
        OnEffectComboChanged();
    } else if (id == widget_id::cbx_side_color_effect) {
        OnSideComboChanged();
    }
}

void LightingPage::OnEffectComboChanged() {
    const int s = CurrentIndex(w_.effectCombo);
    SelectEffect(lighting_, s);
    LoadEffectPage(false);
    if (sender_.sendEffect) sender_.sendEffect(s);
}

void LightingPage::OnSideComboChanged() {
    const int m = CurrentIndex(w_.sideCombo);
    SelectSideMode(side_, m);
    LoadSidePage(false);
    if (sender_.sendSideLight) sender_.sendSideLight(m);
}

void LightingPage::SelectWithNotification(QComboBox* combo, int index) {
    // An item the combo box does not have is not selected, and nothing is sent.
    if (!combo || index < 0 || index >= combo->count()) return;
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);  // raises currentIndexChanged, handled at once
    } else {
        // Qt raises no change for the item already shown; the handler still has
        // to run so that the selection reaches the keyboard.
        OnComboSelectionChanged(combo);
    }
}

void LightingPage::LoadEffectPage(bool select) {
    const int e = GetSelectedEffect(lighting_);
    if (select) SelectWithNotification(w_.effectCombo, e);
    if (!IsEffect(e)) return;
    ShowEffectValues(e);
}

void LightingPage::ShowEffectValues(int e) {
    const int page = EffectPageOf(e);
    const std::optional<EffectSettings> fx = GetEffect(lighting_, e);
    if (page < 0 || !fx) return;
    ShowTabPage(w_.effectTabs, page);
    ShowOnSlider(w_.brightnessSliders[page], fx->brightness);
    switch (static_cast<EffectPage>(page)) {
        case EffectPage::SpeedDirection:
            // The stored speed as it is, like every other slider. Placing the
            // slider at 2 - speed would turn a stored 0 into 2 (and 2 into 0)
            // on every load, because saving the page takes the position back
            // as the speed, and the keyboard would get the flipped value.
            ShowOnSlider(w_.speedSliders[page], fx->speed);
            w_.directionRadios.SetCheckedIndex(fx->direction);  // 255: none checked
            break;
        case EffectPage::Speed:
            ShowOnSlider(w_.speedSliders[page], fx->speed);
            break;
        case EffectPage::Brightness:
            break;
        case EffectPage::Rhythm:
            // Loader options 1 and 2 are the first and second radio of the set.
            w_.loaderRadios.SetCheckedIndex(fx->selection - 1);
            break;
    }
}

void LightingPage::SaveEffectPage() {
    const int e = CurrentIndex(w_.effectCombo);
    SelectEffect(lighting_, e);
    if (!IsEffect(e)) return;
    EffectSettings fx = GetEffect(lighting_, e).value_or(EffectSettings{});
    const int page = EffectPageOf(e);
    fx.brightness = SliderByte(w_.brightnessSliders[page], fx.brightness);
    switch (static_cast<EffectPage>(page)) {
        case EffectPage::SpeedDirection:
            fx.speed = SliderByte(w_.speedSliders[page], fx.speed);
            // No radio checked gives -1, kept as the byte 255.
            fx.direction = static_cast<uint8_t>(w_.directionRadios.CheckedIndex());
            break;
        case EffectPage::Speed:
            fx.speed = SliderByte(w_.speedSliders[page], fx.speed);
            break;
        case EffectPage::Brightness:
            break;
        case EffectPage::Rhythm: {
            // The speed slider of this page is shown but never stored.
            const int loader = w_.loaderRadios.CheckedIndex();
            fx.selection = (loader == 0 || loader == 1) ? static_cast<uint8_t>(loader + 1) : 1;
            break;
        }
    }
    SetEffect(lighting_, e, fx);
    SaveLightingSettings(lighting_);
}

void LightingPage::OnEffectControlChanged() {
    SaveEffectPage();
    const int e = CurrentIndex(w_.effectCombo);
    if (EffectPageOf(e) == static_cast<int>(EffectPage::Rhythm) &&
        w_.loaderRadios.CheckedIndex() < 0) {
        // The right loader radio (or none) was checked: option 1 was stored
        // and is what the keyboard gets, so the radios show that.
        if (const auto fx = GetEffect(lighting_, e))
            w_.loaderRadios.SetCheckedIndex(fx->selection - 1);
    }
    if (sender_.sendEffect) sender_.sendEffect(e);
}

bool LightingPage::OnCommand(int id) {
    if (!IsEffectRadioId(id)) return false;
    OnEffectControlChanged();
    return true;
}

void LightingPage::LoadSidePage(bool select) {
    const int m = GetSelectedSideMode(side_);
    UpdateSideLabel(m);
    if (select) SelectWithNotification(w_.sideCombo, m);
    if (!IsSideMode(m)) return;
    if (const auto mode = GetSideMode(side_, m)) ShowOnSlider(w_.sideSlider, mode->level());
}

void LightingPage::SaveSidePage() {
    const int m = CurrentIndex(w_.sideCombo);
    SelectSideMode(side_, m);
    if (!IsSideMode(m)) return;
    SideModeSettings mode = GetSideMode(side_, m).value_or(SideModeSettings{});
    if (w_.sideSlider) mode.setLevel(static_cast<uint8_t>(w_.sideSlider->value() & 0x0F));
    SetSideMode(side_, m, mode);
    SaveSideLightSettings(side_);
}

void LightingPage::OnSideSliderMoved() {
    SaveSidePage();
    if (sender_.sendSideLight) sender_.sendSideLight(CurrentIndex(w_.sideCombo));
}

void LightingPage::UpdateSideLabel(int mode) {
    if (!w_.sideSliderLabel) return;
    // Modes 0 to 2 are moving patterns whose level is their speed.
    const char* text = mode <= 2 ? main_text::kSideSpeed : main_text::kSideBrightness;
    w_.sideSliderLabel->setProperty("text",
                                    QCoreApplication::translate(main_text::kLayoutContext, text));
}

void LightingPage::Retranslate() {
    UpdateSideLabel(GetSelectedSideMode(side_));
}

bool LightingPage::eventFilter(QObject* watched, QEvent* event) {
    // The layout loader puts the label's layout text back on a language
    // change, in a filter that may run after this one; the mode's text is
    // set again once the event has been handled.
    if (watched == w_.sideSliderLabel && event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(
            this, [this] { Retranslate(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

}  // namespace keylume
