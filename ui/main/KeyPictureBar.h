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

// What the main window shows above the keyboard picture, in the keyboard
// section's title row: a line while the key functions are off (why and how to
// turn them on in its tooltip and behind its button), and the button that
// opens the overview of assigned keys.
class KeyPictureBar : public QObject {
    Q_OBJECT
  public:
    // Adds the banner and the button to the layouts around `picture`.
    KeyPictureBar(QWidget* root, CoordButtonImage* picture, std::function<void()> openOverview);

    // Shows the banner when the key functions are off, hides it when they are on.
    void Update(bool keyFunctionsOn);
    void Retranslate();

    // The banner's line; its tooltip and the box of the button beside it hold
    // the cause and the fix.
    QLabel* Banner() const { return banner_; }
    QPushButton* HowToButton() const { return howTo_; }
    QPushButton* OverviewButton() const { return overview_; }
    // Over the picture, shown while the key functions are off.
    QWidget* Veil() const;

    // The banner's text: that the key functions are off, the cause start-up
    // noted, and the fix.
    static QString KeyFunctionsOffText();
    // Why they are off, as start-up noted it.
    static QString CauseText();

  private:
    QWidget* bannerRow_ = nullptr;
    QLabel* banner_ = nullptr;
    QPushButton* howTo_ = nullptr;
    QLabel* hint_ = nullptr;  // the title row's hint, hidden while the line shows
    QPushButton* overview_ = nullptr;
    InactiveKeysVeil* veil_ = nullptr;
    bool keyFunctionsOn_ = true;
};

}  // namespace keylume
