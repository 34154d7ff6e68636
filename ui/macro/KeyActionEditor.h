#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/widgets/ICoordButtonClickListener.h"

class QComboBox;
class QSpinBox;

namespace keylume {

class CoordButtonImage;

// A key action written by hand: the key (virtual-key code and the name the
// action shows), its state, or both a press and a release as a pair, and the
// delay after it.
struct KeyActionDraft {
    int32_t code = 0;
    QString name;
    int32_t state = 0;  // 0 press, 1 release; other values as read from a file
    bool pressAndRelease = false;
    int32_t delay = 0;
};

// The highest delay the hand editors take, in milliseconds.
inline constexpr int kMaxActionDelay = 60000;

// One key a hand-written action can name.
struct ChoosableKey {
    int32_t code;  // virtual-key code, as recorded actions carry it
    QString name;
};

// The keys of the recorder's name table, then the keys of the keyboard
// picture that the table lacks (media keys), named as the picture names them.
std::vector<ChoosableKey> ChoosableKeys(const CoordButtonImage* picture);

// A small modal editor of one key action: the key from a list by name or by
// a click on a copy of the keyboard picture, press / release / both, delay.
class KeyActionEditor : public QDialog, public ICoordButtonClickListener {
    Q_OBJECT
  public:
    // `adding` offers the press-and-release pair; `picture` (may be null) is
    // the main window's keyboard picture, copied into the editor.
    KeyActionEditor(const KeyActionDraft& start, bool adding, const CoordButtonImage* picture,
                    QWidget* parent = nullptr);

    KeyActionDraft Draft() const;

    // Selects the key of the list with this code (and name, when several
    // share the code); false when the list has none.
    bool SelectKey(int32_t code, const QString& name = QString());

    // A click on the picture's copy chooses that key.
    int OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t keyState, int x,
                           int y) override;

    QComboBox* KeyList() const { return keys_; }
    QComboBox* StateList() const { return states_; }
    QSpinBox* DelayBox() const { return delay_; }
    CoordButtonImage* PictureCopy() const { return picture_; }

    // Runs an editor modally; none when cancelled.
    static std::optional<KeyActionDraft> Run(QWidget* parent, const KeyActionDraft& start,
                                             bool adding, const CoordButtonImage* picture);

  private:
    std::vector<ChoosableKey> choosable_;
    QComboBox* keys_ = nullptr;
    QComboBox* states_ = nullptr;
    QSpinBox* delay_ = nullptr;
    CoordButtonImage* picture_ = nullptr;
};

}  // namespace keylume
