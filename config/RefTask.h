#pragma once
// Tasks behind Task-priced shop offers; not loaded at boot, so it stays empty.
// Asset "refdata/task", key column "TaskId".

#include "config/RefKind.h"

#include <string>

class RefTask : public RefKind<RefTask> {
public:
    static constexpr std::string_view NAME = "RefTask";
    static constexpr std::string_view ASSET = "task";
    static constexpr std::string_view KEY_NAME = "TaskId";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefTask key:";

    int TaskId = 0;
    ::TaskType TaskType{};
    int Condition = 0;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        TaskId = GetInt("TaskId");
        TaskType = GetEnum<::TaskType>("TaskType");
        Condition = GetInt("Condition");
    }
};
