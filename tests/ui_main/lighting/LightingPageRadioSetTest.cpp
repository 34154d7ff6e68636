#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/main/RadioSet.h"

namespace keylume {
namespace {

// Three auto-exclusive radios in one row, the first two forming the set (as
// the loader radios do).
struct Row {
    QWidget parent;
    QRadioButton* a = new QRadioButton(&parent);
    QRadioButton* b = new QRadioButton(&parent);
    QRadioButton* outside = new QRadioButton(&parent);
    RadioSet set{{a, b}};
};

TEST(LightingPageRadioSet, CheckedIndexIsTheFirstCheckedOrMinusOne) {
    Row row;
    EXPECT_EQ(row.set.CheckedIndex(), -1);
    row.b->setChecked(true);
    EXPECT_EQ(row.set.CheckedIndex(), 1);
    row.outside->setChecked(true);
    EXPECT_EQ(row.set.CheckedIndex(), -1);
    EXPECT_TRUE(row.set.Contains(row.a));
    EXPECT_FALSE(row.set.Contains(row.outside));
}

TEST(LightingPageRadioSet, SetCheckedIndexShowsOneOrNoneWithoutClicks) {
    Row row;
    QSignalSpy clicks(row.a, &QAbstractButton::clicked);
    row.outside->setChecked(true);
    row.set.SetCheckedIndex(0);
    EXPECT_TRUE(row.a->isChecked());
    EXPECT_FALSE(row.outside->isChecked());
    row.set.SetCheckedIndex(1);
    EXPECT_FALSE(row.a->isChecked());
    EXPECT_TRUE(row.b->isChecked());
    // Out of the set (the 255 of an unset direction): none checked, and the
    // radios stay exclusive afterwards.
    for (int index : {-1, 2, 255}) {
        row.set.SetCheckedIndex(1);
        row.set.SetCheckedIndex(index);
        EXPECT_EQ(row.set.CheckedIndex(), -1) << index;
    }
    EXPECT_TRUE(row.b->autoExclusive());
    row.a->click();
    row.b->click();
    EXPECT_FALSE(row.a->isChecked());
    EXPECT_EQ(clicks.count(), 1);
}

TEST(LightingPageRadioSet, WorksWithAnExclusiveButtonGroupAndMissingRadios) {
    Row row;
    QButtonGroup group;
    group.addButton(row.a);
    group.addButton(row.b);
    row.set.SetCheckedIndex(0);
    row.set.SetCheckedIndex(-1);
    EXPECT_EQ(row.set.CheckedIndex(), -1);
    EXPECT_TRUE(group.exclusive());

    delete row.a;  // a radio the layout lacks counts as unchecked
    row.set.SetCheckedIndex(1);
    EXPECT_EQ(row.set.CheckedIndex(), 1);
    EXPECT_EQ(RadioSet().CheckedIndex(), -1);
}

}  // namespace
}  // namespace keylume
