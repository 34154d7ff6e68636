/*
 * Builds the overview dialog of assigned keys and the kind and effect texts for each stored
 * assignment. DescribeAssignment picks a kind label and a filled-in sentence by the assignment's
 * type. Refill puts one row per store record into the tree in store order, so a row index is also
 * a record index, which OpenRow and RemoveRow use to find the record again. The dialog only reads
 * the store: opening and removing go through the caller's Actions callbacks, and Refill then
 * rebuilds every row, keeping the selection at the same position where it can.
 */
#include "ui/main/AssignmentOverview.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/MessageBox.h"
#include "app/TranslatorManager.h"
#include "settings/KeyAssignmentStore.h"
#include "ui/macro/KeyAssignmentTexts.h"

namespace keylume {

namespace {

using namespace assignment_text;

// Names from config.xml are translated in the empty context, as the key tips show them.
QString ConfigName(const std::string& name) {
    return Translate(QString(), QString::fromStdString(name));
}

}  // namespace

AssignmentDescription DescribeAssignment(const KeyAssignment& a) {
    switch (static_cast<KeyAssignmentType>(a.type)) {
        case KeyAssignmentType::Macro:
            // The placeholders are filled in order with the group name, the action count and the
            // repeat count.
            return {AssignmentText(kKindMacro), AssignmentText(kDoesMacro)
                                                    .arg(QString::fromStdString(a.group))
                                                    .arg(a.actions.size())
                                                    .arg(a.repeat)};
        case KeyAssignmentType::SingleKey:
            return {AssignmentText(kKindSingleKey),
                    AssignmentText(kDoesSingleKey).arg(QString::fromStdString(a.group))};
        // Function and combination names come from config.xml and go through ConfigName, while
        // macro and single-key group texts are shown as stored.
        case KeyAssignmentType::Function:
            return {AssignmentText(kKindFunction),
                    AssignmentText(kDoesFunction).arg(ConfigName(a.group))};
        case KeyAssignmentType::Combination:
            return {AssignmentText(kKindCombination),
                    AssignmentText(kDoesCombination).arg(ConfigName(a.group))};
    }
    // A type value outside the four known kinds leaves the switch and shows the raw group text
    // under the unknown kind.
    return {AssignmentText(kKindUnknown), QString::fromStdString(a.group)};
}

AssignmentOverview::AssignmentOverview(const KeyAssignmentStore& store, Actions actions,
                                       QWidget* parent)
    : QDialog(parent), store_(store), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("assignment_overview"));
    setWindowTitle(AssignmentText(kOverviewTitle));
    resize(560, 380);
    auto* layout = new QVBoxLayout(this);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list_assigned_keys"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setColumnCount(3);
    list_->setHeaderLabels({AssignmentText(kOverviewKey), AssignmentText(kOverviewKind),
                            AssignmentText(kOverviewDoes)});
    // Columns size to their contents but never below 80 pixels, and the last column, what the key
    // does, takes the remaining width.
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    list_->header()->setMinimumSectionSize(80);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(AssignmentText(kOverviewOpen), QDialogButtonBox::ActionRole);
    open_->setObjectName(QStringLiteral("btn_overview_open"));
    remove_ = buttons->addButton(AssignmentText(kOverviewRemove), QDialogButtonBox::ActionRole);
    remove_->setObjectName(QStringLiteral("btn_overview_remove"));
    QPushButton* close =
        buttons->addButton(AssignmentText(kOverviewClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btn_overview_close"));
    layout->addWidget(buttons);

    connect(open_, &QPushButton::clicked, this, [this] { OpenRow(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveRow(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click does the same as the Open button, and each selection change enables or
    // disables both row buttons.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenRow(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    Refill();
}

void AssignmentOverview::Refill() {
    // The row is read before clear() discards the items, so the same position can be selected
    // again afterwards.
    const int selected = SelectedRow();
    list_->clear();
    for (const KeyAssignment& a : store_.records) {
        const AssignmentDescription d = DescribeAssignment(a);
        // A record without a name is listed by its code, and the code is also kept in the item's
        // user data.
        auto* item = new QTreeWidgetItem(
            list_, {a.name.empty() ? QString::number(a.code) : QString::fromStdString(a.name),
                    d.kind, d.does});
        item->setData(0, Qt::UserRole, a.code);
    }
    // An empty store gets one unselectable placeholder row spanning all columns instead of
    // records.
    if (store_.records.empty()) {
        auto* item = new QTreeWidgetItem(list_, {AssignmentText(kOverviewEmpty)});
        item->setFlags(Qt::NoItemFlags);
        item->setFirstColumnSpanned(true);
    } else {
        // The old position is clamped into range: for example, with row 4 of 5 selected and one
        // record removed, clamp(4, 0, 3) selects row 3, and no earlier selection (-1) selects row
        // 0.
        const int row = std::clamp(selected, 0, list_->topLevelItemCount() - 1);
        list_->setCurrentItem(list_->topLevelItem(row));
    }
    UpdateButtons();
}

int AssignmentOverview::SelectedRow() const {
    QTreeWidgetItem* item = list_->currentItem();
    return item ? list_->indexOfTopLevelItem(item) : -1;
}

void AssignmentOverview::UpdateButtons() {
    // The emptiness check keeps the buttons off while only the placeholder row is listed.
    const bool any = !store_.records.empty() && SelectedRow() >= 0;
    open_->setEnabled(any);
    remove_->setEnabled(any);
}

void AssignmentOverview::OpenRow(int row) {
    // A negative row stands for the current selection, and a row still out of range after that
    // does nothing.
    if (row < 0) row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= store_.records.size()) return;
    const KeyAssignment a = store_.records[row];  // the dialog may change the store
    if (actions_.open) actions_.open(a.code, QString::fromStdString(a.name));
    // The open callback may have added, changed or removed records, so the rows are rebuilt from
    // the store.
    Refill();
}

bool AssignmentOverview::RemoveRow(int row) {
    if (row < 0) row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= store_.records.size()) return false;
    const KeyAssignment a = store_.records[row];
    // The prompt uses the same key label as the list, the name or else the numeric code.
    const QString key = a.name.empty() ? QString::number(a.code) : QString::fromStdString(a.name);
    // Only an explicit Ok goes ahead; Cancel is the default button, and any other answer keeps the
    // assignment.
    if (ShowMessageBox(AssignmentText(kConfirmRemove).arg(key),
                       QMessageBox::Ok | QMessageBox::Cancel, this, DescribeAssignment(a).does,
                       QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    // The store is changed only by the remove callback, and Refill then shows the store as it now
    // is.
    if (actions_.remove) actions_.remove(a.code);
    Refill();
    return true;
}

}  // namespace keylume
