#pragma once

#include <QWidget>

namespace keylume {

class CoordButtonImage;

// Laid over the keyboard picture while the key functions are off: the keys
// marked as assigned are dimmed and outlined with a dashed line, so the
// picture shows at a glance that their assignments do nothing now. Passes
// every mouse event through to the picture.
class InactiveKeysVeil : public QWidget {
    Q_OBJECT
  public:
    explicit InactiveKeysVeil(CoordButtonImage* picture);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    CoordButtonImage* picture_;
};

}  // namespace keylume
