/*
 * Presents the library's macro groups as a one-column Qt list model and edits their names in
 * place. Reads go straight to library.groups; renames go through RenameMacroGroup and, when it
 * reports a change, emit dataChanged so every attached view repaints that row. AttachTo wires a
 * view to the model, the name delegate and row-click reporting, and row clicks are remembered and
 * passed on to the group listener. Adding or deleting a group resets the whole model, which drops
 * the views' selection, so callers select a row again afterwards.
 */
#include "ui/macro/MacroGroupAdapter.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include "settings/MacroLibrary.h"

namespace keylume {

namespace {

// Row of the group an editor belongs to, kept on the editor itself.
constexpr char kRowProperty[] = "keylumeRow";

// True only for an index inside library.groups; the sign is checked first, so the unsigned cast
// cannot turn -1 into a huge valid-looking index.
bool NamesGroup(const MacroLibrary& library, int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < library.groups.size();
}

}  // namespace

MacroGroupAdapter::MacroGroupAdapter(MacroLibrary& library, QObject* parent)
    : QAbstractListModel(parent), library_(library) {}

int MacroGroupAdapter::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    if (parent.isValid()) return 0;
    return static_cast<int>(library_.groups.size());
}

QVariant MacroGroupAdapter::data(const QModelIndex& index, int role) const {
    // The row is checked against the library itself, since the groups can change without the index
    // knowing.
    if (!index.isValid() || !NamesGroup(library_, index.row())) return {};
    // Display, edit and tooltip all give the full name, so a name too long for the row still shows
    // on hover.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        return QString::fromStdString(library_.groups[index.row()].name);
    }
    return {};
}

bool MacroGroupAdapter::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    // Rename checks the row itself and returns false for one that names no group.
    return Rename(index.row(), value.toString());
}

Qt::ItemFlags MacroGroupAdapter::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void MacroGroupAdapter::AttachTo(QAbstractItemView* view) {
    if (!view) return;
    view->setModel(this);
    // The delegate is parented to the view and holds a reference to this adapter; each AttachTo
    // creates a new one.
    view->setItemDelegate(new GroupNameDelegate(*this, view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts on double click, the edit key, or a click on the row already selected.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    // A reattached view must not report each click twice.
    disconnect(view, &QAbstractItemView::clicked, this, nullptr);
    connect(view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { OnRowClicked(index.row()); });
}

QString MacroGroupAdapter::GroupName(int row) const {
    // A negative row stands for the library's current group: row -1 with library.group 2 gives
    // group 2's name.
    const int64_t index = row < 0 ? library_.group : row;
    if (!NamesGroup(library_, index)) return {};
    return QString::fromStdString(library_.groups[index].name);
}

bool MacroGroupAdapter::Rename(int row, const QString& name) {
    if (!NamesGroup(library_, row)) return false;
    // A rename to the current name returns false here, which ends the round trip editor text,
    // Rename, dataChanged, setEditorData without a further change.
    if (!RenameMacroGroup(library_, row, name.toStdString())) return false;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    return true;
}

void MacroGroupAdapter::OnRowClicked(int row) {
    // Remembered before the check, so ClickedIndex also reports a row that named no group.
    clickedIndex_ = row;
    const int64_t index = row < 0 ? library_.group : row;
    if (NamesGroup(library_, index) && groupListener_) {
        groupListener_->OnMacroGroupClicked(row,
                                            QString::fromStdString(library_.groups[index].name));
    }
}

void MacroGroupAdapter::AddGroup() {
    AddMacroGroup(library_);
    Refresh();
}

void MacroGroupAdapter::DeleteGroup(int index) {
    // An index naming no group deletes nothing, but the views are reset all the same.
    if (NamesGroup(library_, index)) DeleteMacroGroup(library_, index);
    Refresh();
}

void MacroGroupAdapter::Refresh() {
    // An empty reset is enough: every row is read again from the library.
    beginResetModel();
    endResetModel();
}

GroupNameDelegate::GroupNameDelegate(MacroGroupAdapter& adapter, QObject* parent)
    : QStyledItemDelegate(parent), adapter_(adapter) {}

QWidget* GroupNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("group_name"));
    edit->setFrame(false);
    // The row is lower than a free-standing box: without the box's padding
    // the whole name shows.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { padding: 0px 2px; border: none; "
                       "border-radius: 0px; }"));
    // The editor carries its row because the textChanged handler below has no model index of its
    // own; setEditorData updates it.
    edit->setProperty(kRowProperty, index.row());
    MacroGroupAdapter* adapter = &adapter_;
    connect(edit, &QLineEdit::textChanged, edit, [adapter, edit](const QString& text) {
        // Each keystroke renames the group at once, so the library may save on every changed
        // letter.
        adapter->Rename(edit->property(kRowProperty).toInt(), text);
    });
    return edit;
}

void GroupNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    edit->setProperty(kRowProperty, index.row());
    // Only a different text is set, so typing in the middle keeps the cursor
    // when the rename echoes back as a data change.
    const QString name = index.data(Qt::EditRole).toString();
    if (edit->text() != name) edit->setText(name);
}

void GroupNameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    // On commit the final text is renamed once more; unchanged since the last keystroke, Rename
    // returns false and nothing is saved.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) adapter_.Rename(index.row(), edit->text());
}

}  // namespace keylume
