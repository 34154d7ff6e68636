#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <cstdint>

namespace keylume {

struct MacroLibrary;

// Told when a group row is clicked.
class IOnMacroGroupClickedListener {
  public:
    virtual ~IOnMacroGroupClickedListener() = default;
    virtual void OnMacroGroupClicked(int32_t index, const QString& name) = 0;
};

// The macro groups of a library as a one-column list, one row per group,
// the row showing the group's name for in-place renaming. Works on the
// library directly: adding, renaming and deleting save it.
class MacroGroupAdapter : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit MacroGroupAdapter(MacroLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows the groups in `view`, with the name editor and the row clicks.
    void AttachTo(class QAbstractItemView* view);

    void SetGroupListener(IOnMacroGroupClickedListener* listener) { groupListener_ = listener; }
    int32_t ClickedIndex() const { return clickedIndex_; }

    // The group name of row `row`; a negative row stands for the library's
    // selected group. Empty when it names no group.
    QString GroupName(int row) const;

    // Renames the group of `row` to `name`; the library saves only when the
    // name really changes. False when nothing changed.
    bool Rename(int row, const QString& name);
    // A click on row `row`: remembered, then told to the group listener when
    // the row (or, for a negative row, the library's group) names a group.
    void OnRowClicked(int row);

    void AddGroup();
    void DeleteGroup(int index);
    // Tells the attached lists that the groups changed.
    void Refresh();

  private:
    MacroLibrary& library_;
    int32_t clickedIndex_ = -1;
    IOnMacroGroupClickedListener* groupListener_ = nullptr;
};

// Edits a group name in place ("group_name"); every change of the text
// renames the group at once.
class GroupNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit GroupNameDelegate(MacroGroupAdapter& adapter, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    MacroGroupAdapter& adapter_;
};

}  // namespace keylume
