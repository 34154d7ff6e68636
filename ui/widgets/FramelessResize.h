#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace keylume {

// Resize edges for a frameless top-level window: thin invisible strips along
// its four edges and squares at its corners show the resize cursor and, when
// pressed, hand the resize to the window system (QWindow::startSystemResize),
// which works on X11 and on Wayland, where a client cannot move its own edges.
// The strips are children of the window, kept above its content and hidden
// while the window is maximised or full screen.
class FramelessResize : public QObject {
    Q_OBJECT
  public:
    // Edge strips this wide (in device-independent pixels).
    static constexpr int kBorder = 6;

    explicit FramelessResize(QWidget* window);

    // The strips, for tests: left, top, right, bottom, then the corners
    // top-left, top-right, bottom-left, bottom-right.
    const std::array<QPointer<QWidget>, 8>& Grips() const { return grips_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    QWidget* window_;
    std::array<QPointer<QWidget>, 8> grips_;
};

}  // namespace keylume
