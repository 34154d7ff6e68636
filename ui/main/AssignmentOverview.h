#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QPushButton;
class QTreeWidget;

namespace keylume {

struct KeyAssignment;
struct KeyAssignmentStore;

// The kind of an assignment and what it does, as the overview shows them.
struct AssignmentDescription {
    QString kind;
    QString does;
};
AssignmentDescription DescribeAssignment(const KeyAssignment& assignment);

// The overview of assigned keys, reachable from the main window: one row per
// stored assignment with the key, its kind and what it does. A row can be
// opened in the key assignment dialog or its assignment removed.
class AssignmentOverview : public QDialog {
    Q_OBJECT
  public:
    struct Actions {
        // Opens the key assignment dialog for the key (id, name).
        std::function<void(int32_t id, const QString& name)> open;
        // Removes the key's assignment.
        std::function<void(int32_t id)> remove;
    };

    AssignmentOverview(const KeyAssignmentStore& store, Actions actions, QWidget* parent = nullptr);

    // Rebuilds the rows from the store.
    void Refill();
    QTreeWidget* List() const { return list_; }

    // What the buttons do with the row `row` (the selected one when -1).
    void OpenRow(int row = -1);
    // Asks first; false when the user kept the assignment or the row names none.
    bool RemoveRow(int row = -1);

  private:
    int SelectedRow() const;
    void UpdateButtons();

    const KeyAssignmentStore& store_;
    Actions actions_;
    QTreeWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace keylume
