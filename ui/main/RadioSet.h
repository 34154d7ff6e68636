#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <vector>

namespace keylume {

// An ordered set of radio buttons whose checked index the lighting page stores
// (the direction of an effect, the loader option of the rhythm effect).
class RadioSet {
  public:
    RadioSet() = default;
    explicit RadioSet(std::vector<QAbstractButton*> buttons);

    // Position of the first checked radio; -1 when none is checked. A radio
    // missing from the layout counts as unchecked.
    int CheckedIndex() const;
    // Checks the radio at `index` and unchecks the others; an index outside
    // the set unchecks all of them. Emits no click.
    void SetCheckedIndex(int index);

    bool Contains(const QObject* button) const;
    size_t Size() const { return buttons_.size(); }

  private:
    std::vector<QPointer<QAbstractButton>> buttons_;
};

}  // namespace keylume
