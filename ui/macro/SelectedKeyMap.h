#pragma once

#include <cstdint>
#include <map>

#include <QString>

namespace keylume {

// The keys the key assignment dialog is opened for, by key id, with their
// display names. Ordered by the low 8 bits of the id read as a signed byte;
// inserting a key that is already there keeps its present name.
class SelectedKeyMap {
  public:
    static int8_t OrderKey(int32_t keyId) { return static_cast<int8_t>(keyId & 0xFF); }

    void Insert(int32_t keyId, const QString& name) { entries_.try_emplace(OrderKey(keyId), name); }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const std::map<int8_t, QString>& Entries() const { return entries_; }

    // The names in map order, joined with `separator` and no blanks.
    QString JoinedNames(const QString& separator = QStringLiteral(",")) const {
        QString text;
        for (const auto& [key, name] : entries_) {
            if (!text.isEmpty()) text += separator;
            text += name;
        }
        return text;
    }

  private:
    std::map<int8_t, QString> entries_;
};

}  // namespace keylume
