/*
 * Shows the key actions of one macro group of a MacroLibrary as a four-column Qt table model, with
 * the library owned elsewhere and held by reference. ShowShowGroup selects the group by index, and
 * every read goes through CurrentGroup, so an index that no longer names a group shows no rows.
 * Moves, deletes and clears edit the group through the library's functions and reset the whole
 * model, while inserts report exact rows. Only the delay column is editable. KeyDelayDelegate's
 * line edit writes each parsed keystroke through OnDelayTextChanged and puts back the stored delay
 * when the text holds no number.
 */
#include "ui/macro/KeyAndDelayAdapter.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>
#include <iterator>
#include <limits>

#include "settings/MacroLibrary.h"
#include "ui/macro/KeyActionEditor.h"
#include "ui/macro/KeyNameTable.h"
#include "ui/macro/MacroTexts.h"

namespace keylume {

namespace {

// Dynamic property on the delay editor that holds the row the editor writes to.
constexpr char kRowProperty[] = "keylumeRow";

// Signed 64-bit so that -1 or other negative rows and group indexes are rejected before the
// unsigned comparison with the count.
bool NamesItem(size_t count, int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < count;
}

}  // namespace

// Reads an optional sign and the leading digits after leading spaces and ignores the rest: "
// -12abc" gives -12 and "250ms" gives 250. Empty text, "abc" or a lone "-" gives none.
std::optional<int32_t> ScanDecimal(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t magnitude = 0;
    bool any = false;
    // The limit is max+1 so that "-2147483648" reaches exactly the int32 minimum. Once the
    // magnitude is above the limit it stops growing, so any number of digits stays within int64.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        any = true;
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i].unicode() - u'0');
    }
    if (!any) return std::nullopt;
    // Out-of-range numbers saturate instead of wrapping.
    const int64_t value = negative ? -magnitude : magnitude;
    // "3000000000" gives 2147483647, and "-9999999999" gives -2147483648.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

KeyAndDelayAdapter::KeyAndDelayAdapter(MacroLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), library_(library) {}

MacroGroup* KeyAndDelayAdapter::CurrentGroup() const {
    // currentGroup_ is checked on every use, because the library's groups can change after
    // ShowGroup.
    if (!NamesItem(library_.groups.size(), currentGroup_)) return nullptr;
    return &library_.groups[currentGroup_];
}

int KeyAndDelayAdapter::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const MacroGroup* group = CurrentGroup();
    return group ? static_cast<int>(group->actions.size()) : 0;
}

int KeyAndDelayAdapter::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString KeyAndDelayAdapter::ColumnName(int column) {
    return QStringLiteral("col%1").arg(column + 1);
}

QString KeyAndDelayAdapter::StateText(int32_t state) {
    if (state == kKeyStatePressed) return MacroText(macro_text::kKeyDown);
    if (state == kKeyStateReleased) return MacroText(macro_text::kKeyUp);
    // Any state other than pressed or released shows the replace text.
    return MacroText(macro_text::kReplace);
}

const KeyAction* KeyAndDelayAdapter::ActionAt(int row) const {
    const MacroGroup* group = CurrentGroup();
    if (!group || !NamesItem(group->actions.size(), row)) return nullptr;
    return &group->actions[row];
}

QVariant KeyAndDelayAdapter::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const KeyAction* action = ActionAt(index.row());
    if (!action) return {};
    if (role == Qt::TextAlignmentRole) {
        // Every column except the name is centred.
        return index.column() == NameColumn ? QVariant() : QVariant(int(Qt::AlignCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case CodeColumn:
            return QString::number(action->code);
        case NameColumn: {
            // An action without a name (a file's) shows the name of its code.
            if (!action->name.empty()) return QString::fromStdString(action->name);
            const auto name = KeyNameOf(action->code);
            return name ? QString::fromUtf8(name->data(), name->size()) : QString();
        }
        case StateColumn:
            return StateText(action->state);
        case DelayColumn:
            return QString::number(action->delay);
        default:
            return {};
    }
}

bool KeyAndDelayAdapter::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edits of the delay column are taken.
    if (role != Qt::EditRole || !index.isValid() || index.column() != DelayColumn) return false;
    // True only when the text parsed and the row exists: an unknown row gives no reset text, so
    // the ActionAt check is what turns it into false.
    return !OnDelayTextChanged(index.row(), value.toString()).has_value() &&
           ActionAt(index.row()) != nullptr;
}

Qt::ItemFlags KeyAndDelayAdapter::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == DelayColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant KeyAndDelayAdapter::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        // The titles array must have one entry per column; the build fails otherwise.
        static_assert(std::size(macro_text::kColumnTitles) == ColumnCount);
        return MacroText(macro_text::kColumnTitles[section]);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

void KeyAndDelayAdapter::AttachTo(QAbstractItemView* view) {
    if (!view) return;
    // The delegate is parented to the view, so it goes when the view does.
    view->setModel(this);
    view->setItemDelegateForColumn(DelayColumn, new KeyDelayDelegate(*this, view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setSortingEnabled(false);
        header = tree->header();
    } else if (auto* table = qobject_cast<QTableView*>(view)) {
        table->setSortingEnabled(false);
        header = table->horizontalHeader();
    }
    if (!header) return;
    // The key's name leads; its code number is secondary, last.
    if (header->visualIndex(CodeColumn) == 0) header->moveSection(0, ColumnCount - 1);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 shows no indicator until a column is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Drops an earlier handler from this adapter, so attaching the same view twice does not run
    // the click handler twice.
    disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
    // The header flips its own indicator on a click; the adapter's marks win.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        SortRequest(column);
        const SortMark mark = sortMarks_[column];
        header->setSortIndicator(column,
                                 mark == MarkDown ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

// Only the marks change: the clicked column alternates up and down starting with up, every other
// column is cleared, and the rows stay in stored order. A column outside the range changes
// nothing.
bool KeyAndDelayAdapter::SortRequest(int column) {
    if (column < 0 || column >= ColumnCount) return true;
    const SortMark next = sortMarks_[column] == MarkUp ? MarkDown : MarkUp;
    sortMarks_.fill(NoMark);
    sortMarks_[column] = next;
    return true;
}

void KeyAndDelayAdapter::ShowGroup(int groupIndex) {
    // An index that names no group shows an empty table.
    currentGroup_ = NamesItem(library_.groups.size(), groupIndex) ? groupIndex : -1;
    Refresh();
}

bool KeyAndDelayAdapter::MoveUp(int row) {
    MacroGroup* group = CurrentGroup();
    // A move the group refuses leaves the model unreset and returns false.
    if (!group || !MoveKeyActionUp(*group, row)) return false;
    Refresh();
    return true;
}

bool KeyAndDelayAdapter::MoveDown(int row) {
    MacroGroup* group = CurrentGroup();
    if (!group || !MoveKeyActionDown(*group, row)) return false;
    Refresh();
    return true;
}

void KeyAndDelayAdapter::Delete(int row) {
    if (MacroGroup* group = CurrentGroup()) DeleteKeyAction(*group, row);
    // The reset runs even without a group, so views always redraw.
    Refresh();
}

void KeyAndDelayAdapter::Clear() {
    if (MacroGroup* group = CurrentGroup()) ClearKeyActions(*group);
    Refresh();
}

void KeyAndDelayAdapter::Append(int32_t code, const QString& name, int32_t state, int32_t delay) {
    MacroGroup* group = CurrentGroup();
    // Code 0 is refused, since it stands for no key.
    if (!group || code == 0) return;
    const int row = static_cast<int>(group->actions.size());
    beginInsertRows(QModelIndex(), row, row);
    AppendKeyAction(*group, code, state, delay, name.toStdString());
    endInsertRows();
}

bool KeyAndDelayAdapter::Insert(int row, const KeyAction& action) {
    MacroGroup* group = CurrentGroup();
    if (!group || action.code == 0) return false;
    const int count = static_cast<int>(group->actions.size());
    // A row outside 0..count appends: with 3 actions, row 7 or -1 inserts at 3.
    const int at = row < 0 || row > count ? count : row;
    beginInsertRows(QModelIndex(), at, at);
    group->actions.insert(group->actions.begin() + at, action);
    endInsertRows();
    return true;
}

bool KeyAndDelayAdapter::Replace(int row, const KeyAction& action) {
    MacroGroup* group = CurrentGroup();
    // Replaces in place and reports every column of the row changed.
    if (!group || action.code == 0 || !NamesItem(group->actions.size(), row)) return false;
    group->actions[row] = action;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return true;
}

bool KeyAndDelayAdapter::SetDelay(int row, int32_t delay) {
    MacroGroup* group = CurrentGroup();
    if (!group || !NamesItem(group->actions.size(), row)) return false;
    KeyAction& action = group->actions[row];
    // An unchanged delay emits nothing, so views are not redrawn for each keystroke that gives the
    // same number.
    if (action.delay != delay) {
        action.delay = delay;
        const QModelIndex changed = index(row, DelayColumn);
        emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

// Returns the text to put back in the editor, or none. An unknown row gives none. A text with a
// number stores it, even one outside the validator's range. A text without a number returns the
// current delay.
std::optional<QString> KeyAndDelayAdapter::OnDelayTextChanged(int row, const QString& text) {
    const KeyAction* action = ActionAt(row);
    if (!action) return std::nullopt;
    // The parsed value goes to SetDelay without clamping, so the validator is what keeps typed
    // numbers within 0 to kMaxActionDelay.
    if (std::optional<int32_t> value = ScanDecimal(text)) {
        SetDelay(row, *value);
        return std::nullopt;
    }
    return QString::number(action->delay);
}

void KeyAndDelayAdapter::Refresh() {
    // An empty reset pair: views re-read the whole table after the group has changed underneath.
    beginResetModel();
    endResetModel();
}

KeyDelayDelegate::KeyDelayDelegate(KeyAndDelayAdapter& adapter, QObject* parent)
    : QStyledItemDelegate(parent), adapter_(adapter) {}

QWidget* KeyDelayDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("key_delay"));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    // The row is lower than a free-standing box: without the box's padding
    // the whole number shows.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { padding: 0px 2px; border: none; "
                       "border-radius: 0px; }"));
    // The validator is parented to the editor and deleted with it.
    edit->setValidator(new QIntValidator(0, kMaxActionDelay, edit));
    // The row is kept on the editor because the lambda below outlives this index and reads it on
    // each keystroke.
    edit->setProperty(kRowProperty, index.row());
    KeyAndDelayAdapter* adapter = &adapter_;
    // Every keystroke is written at once. Clearing the box makes the adapter return the stored
    // delay, say "250". setText then fires this handler again with "250", which parses and stores
    // the same value, so the box shows 250 again.
    connect(edit, &QLineEdit::textChanged, edit, [adapter, edit](const QString& text) {
        if (auto reset = adapter->OnDelayTextChanged(edit->property(kRowProperty).toInt(), text)) {
            edit->setText(*reset);
        }
    });
    return edit;
}

void KeyDelayDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    // The row is refreshed whenever the view hands the editor a new index.
    edit->setProperty(kRowProperty, index.row());
    const KeyAction* action = adapter_.ActionAt(index.row());
    if (!action) return;
    // The box keeps what the user typed while it reads as the stored delay
    // ("250ms" stays as typed rather than jumping to "250").
    const std::optional<int32_t> shown = ScanDecimal(edit->text());
    // "250ms" parses to 250 and stays as typed while 250 is stored. An empty box or a different
    // number is replaced with the stored delay.
    if (!shown || *shown != action->delay) edit->setText(QString::number(action->delay));
}

void KeyDelayDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // The text already went in keystroke by keystroke; writing it once more on commit changes
        // nothing unless the delay was altered meanwhile.
        adapter_.OnDelayTextChanged(index.row(), edit->text());
    }
}

}  // namespace keylume
