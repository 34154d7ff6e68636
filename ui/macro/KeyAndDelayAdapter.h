#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <array>
#include <cstdint>
#include <optional>

namespace keylume {

struct KeyAction;
struct MacroGroup;
struct MacroLibrary;

// The actions of one macro group as a four-column list: code, name, state,
// delay, the delay editable in place. Works on the library's group directly
// and never saves: action edits reach macro.xml with the library's next save.
class KeyAndDelayAdapter : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { CodeColumn = 0, NameColumn, StateColumn, DelayColumn, ColumnCount };
    // Header sort marks.
    enum SortMark { NoMark = 0, MarkUp = 1, MarkDown = 2 };

    explicit KeyAndDelayAdapter(MacroLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shows the actions in `view` (a table or tree), with the delay editor and
    // the header's sort marks.
    void AttachTo(class QAbstractItemView* view);

    // "col1" to "col4" for columns 0 to 3: the names of a row's cells.
    static QString ColumnName(int column);
    // The text of the state column: "key down", "key up", else "replace".
    static QString StateText(int32_t state);

    // A header click: the column's mark turns up (from none or down) or down
    // (from up), every other column loses its mark. The rows keep their order.
    bool SortRequest(int column);
    const std::array<SortMark, ColumnCount>& SortMarks() const { return sortMarks_; }

    // The group shown: an index into the library's groups, or none (-1, or
    // any index that names no group).
    void ShowGroup(int groupIndex);
    MacroGroup* CurrentGroup() const;
    int CurrentGroupIndex() const { return currentGroup_; }

    bool MoveUp(int row);
    bool MoveDown(int row);
    void Delete(int row);
    void Clear();
    // Appends to the shown group; nothing without a group or for code 0.
    void Append(int32_t code, const QString& name, int32_t state, int32_t delay);
    const KeyAction* ActionAt(int row) const;
    // Puts `action` before row `row` of the shown group (at the end when `row`
    // is beyond it); false without a group or for code 0.
    bool Insert(int row, const KeyAction& action);
    // Replaces the action at `row`; false when it names none or for code 0.
    bool Replace(int row, const KeyAction& action);
    // Sets the delay of an action; false when `row` names no action.
    bool SetDelay(int row, int32_t delay);

    // A change of the text of row `row`'s delay box: a leading decimal number
    // (as "%d" reads it) becomes the delay. Without one the box is to be reset
    // to the stored delay: its text is returned then. None when the row names
    // no action or the text was taken.
    std::optional<QString> OnDelayTextChanged(int row, const QString& text);

    void Refresh();

  private:
    MacroLibrary& library_;
    int currentGroup_ = -1;
    std::array<SortMark, ColumnCount> sortMarks_{};
};

// Reads a signed decimal integer from the start of `text` as swscanf "%d"
// does: white space skipped, optional sign, digits. None without digits.
std::optional<int32_t> ScanDecimal(const QString& text);

// Edits the delay of an action in place ("key_delay"): each change of the
// text takes effect at once; a text without a number is reset.
class KeyDelayDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit KeyDelayDelegate(KeyAndDelayAdapter& adapter, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    KeyAndDelayAdapter& adapter_;
};

}  // namespace keylume
