#pragma once
// TBDEItems: a read-only dataset over one of the engine's lists. With ItemType
// bdDatabases (the only kind) it has one row per data source name the driver manager
// knows, user and system, in its order; field 0 is the name.
#include <string>
#include <vector>

#include "vcl/component.h"

class TSession;

enum class TBDEItemType { bdDatabases };

class TBDEItems : public TComponent {
public:
    // One field of the current row.
    class TField {
    public:
        explicit TField(std::string value) : FValue(std::move(value)) {}
        const std::string& AsString() const { return FValue; }

    private:
        std::string FValue;
    };

    explicit TBDEItems(TComponent* owner);
    const char* ClassName() const noexcept override { return "TBDEItems"; }

    TBDEItemType ItemType() const { return FItemType; }
    // nullptr: the default session.
    void SetSession(TSession* session) { FSession = session; }

    // Reads the list from the engine and moves to the first row. Throws EDatabaseError
    // when the engine cannot be loaded, EDBEngineError when it cannot list. Opening an
    // open dataset does nothing.
    void Open();
    void Close();
    bool Active() const { return FActive; }
    void First();
    void Next();
    // True when past the last row (at once for an empty list) and while closed.
    bool Eof() const { return !FActive || FRecNo >= FRows.size(); }
    int RecordCount() const { return static_cast<int>(FRows.size()); }

    // Throws EDatabaseError on a closed dataset or past the last row, and for an index
    // other than 0.
    TField Fields(int index) const;
    std::string FieldAsString(int index) const { return Fields(index).AsString(); }

private:
    TBDEItemType FItemType = TBDEItemType::bdDatabases;
    TSession* FSession = nullptr;
    bool FActive = false;
    std::vector<std::string> FRows;
    size_t FRecNo = 0;
};
