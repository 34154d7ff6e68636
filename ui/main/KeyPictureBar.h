#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace keylume {

class CoordButtonImage;
class InactiveKeysVeil;

// What the main window shows above the keyboard picture: a banner while the
// key functions are off (why, and how to turn them on), and the button that
// opens the overview of assigned keys.
class KeyPictureBar : public QObject {
    Q_OBJECT
  public:
    // Adds the banner and the button to the layouts around `picture`.
    KeyPictureBar(QWidget* root, CoordButtonImage* picture, std::function<void()> openOverview);

    // Shows the banner when the key functions are off, hides it when they are on.
    void Update(bool keyFunctionsOn);
    void Retranslate();

    QLabel* Banner() const { return banner_; }
    QPushButton* OverviewButton() const { return overview_; }
    // Over the picture, shown while the key functions are off.
    QWidget* Veil() const;

    // The banner's text: that the key functions are off, the cause start-up
    // noted, and the fix.
    static QString KeyFunctionsOffText();

  private:
    QLabel* banner_ = nullptr;
    QPushButton* overview_ = nullptr;
    InactiveKeysVeil* veil_ = nullptr;
    bool keyFunctionsOn_ = true;
    int pictureWidth_ = 900;
};

}  // namespace keylume
