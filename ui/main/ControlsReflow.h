#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QBoxLayout;
class QWidget;

namespace keylume {

class CoordButtonImage;

// Reflows the main window's lighting controls with its shape: below the
// keyboard picture (the controls side by side) in most windows, and in a
// column right of the picture when the window is wide and low, where the
// picture would otherwise be cut down to the height left above the controls.
// The arrangement that draws the picture larger wins, with a margin so that
// a window at the edge does not flip back and forth.
class ControlsReflow : public QObject {
    Q_OBJECT
  public:
    // Works on the layouts "layout_body" (picture card, then the controls) and
    // "layout_controls" (the effect and side-light cards) inside `root`; does
    // nothing when the layout has neither.
    ControlsReflow(QWidget* root, CoordButtonImage* picture);

    bool IsBeside() const { return beside_; }
    // Chooses the arrangement for the current size.
    void Update();

  signals:
    // The content's minimum size with the controls below the picture (the
    // arrangement every window size can have), when it changes, e.g. with the
    // language.
    void belowMinimumChanged(QSize minimum);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetBeside(bool beside);
    // Whether the window's content has room in the current arrangement.
    bool Fits() const;

    QPointer<QWidget> root_;
    QPointer<QWidget> room_;  // what holds root_: its size is the room there is
    QPointer<CoordButtonImage> picture_;
    QBoxLayout* body_ = nullptr;
    QBoxLayout* controls_ = nullptr;
    bool beside_ = false;
    bool pending_ = false;
    QSize belowMinimum_;
};

}  // namespace keylume
