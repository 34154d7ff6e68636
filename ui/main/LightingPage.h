#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

#include "ui/main/RadioSet.h"

class QAbstractButton;
class QComboBox;
class QSlider;
class QWidget;

namespace keylume {

struct LightingSettings;
struct SideLightSettings;

// The lighting page of the main window: the main effect with its control
// pages, and the side light. Every change the user makes is stored in the
// lighting settings (and their files) and sent to the keyboard at once.
//
// The page keeps no state of its own besides the widgets: the settings are
// the truth, and loading a page shows the stored values of the selected
// effect or side mode without changing them.
class LightingPage : public QObject {
  public:
    struct Widgets {
        QComboBox* effectCombo = nullptr;        // cbx_color_effect
        QWidget* effectTabs = nullptr;           // tab_color_effect (QTabWidget or QStackedWidget)
        QComboBox* sideCombo = nullptr;          // cbx_side_color_effect
        QSlider* sideSlider = nullptr;           // bar_side_brightness
        QWidget* sideSliderLabel = nullptr;      // text_side_brightness
        std::array<QSlider*, 4> speedSliders{};  // by page; page 2 has none
        std::array<QSlider*, 4> brightnessSliders{};  // by page
        RadioSet directionRadios;                     // page 0: left, right
        RadioSet loaderRadios;                        // page 3: left, center
        // radio_loader_right_3: saves and sends when clicked, but is outside
        // the loader set (the stored loader option is 1 or 2).
        QAbstractButton* loaderRightRadio = nullptr;
    };

    // How a change reaches the keyboard: the main effect report of an effect,
    // the side-light report of a mode (both paced). The number is a combo
    // box's selection, -1 when it has none.
    struct Sender {
        std::function<void(int effect)> sendEffect;
        std::function<void(int mode)> sendSideLight;
    };

    LightingPage(LightingSettings& lighting, SideLightSettings& side, Sender sender);

    // The page's widgets below `root`, each looked up by name (then by id)
    // with its layout class; a widget that is missing or of another class
    // stays null.
    static Widgets FindWidgets(QWidget* root);

    // Takes the widgets (any of them may be missing) and subscribes the combo
    // boxes' selection changes and the sliders' position changes (every
    // position, also while dragging). Radio clicks arrive through OnCommand
    // from the window's command handling. Call once.
    void Bind(const Widgets& widgets);

    // Shows the selected effect's page and stored values; with `select` the
    // effect combo box is set to the selected effect first, which stores and
    // sends it through the selection handler (also when it already shows it).
    void LoadEffectPage(bool select);
    // Takes the current page's values into the selected effect and saves.
    void SaveEffectPage();
    void LoadSidePage(bool select);
    void SaveSidePage();

    // The selection of one of the two combo boxes changed (told apart by id);
    // any other sender is ignored.
    void OnComboSelectionChanged(QObject* sender);
    // A main-effect slider moved, or a direction or loader radio was clicked:
    // saves the page and sends the effect of the combo box's selection.
    void OnEffectControlChanged();
    // The side slider moved: saves the side page and sends its mode.
    void OnSideSliderMoved();
    // A command event by widget id: the direction radios (0x10009-0x1000a)
    // and the loader radios (0x10010-0x10012) are handled and give true;
    // every other id gives false.
    bool OnCommand(int id);

    // Sets the side slider's label again in the current language. The window
    // calls it after switching the language; the label's own LanguageChange
    // event also leads to it, from the event loop.
    void Retranslate();

    const Widgets& GetWidgets() const { return w_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnEffectComboChanged();
    void OnSideComboChanged();
    void SelectWithNotification(QComboBox* combo, int index);
    void ShowEffectValues(int effect);
    void UpdateSideLabel(int mode);

    LightingSettings& lighting_;
    SideLightSettings& side_;
    Sender sender_;
    Widgets w_;
};

}  // namespace keylume
