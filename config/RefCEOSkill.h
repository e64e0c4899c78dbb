#pragma once
// One CEO skill: its effect and the addition per CEO level.
// Asset "refdata/ceoskill", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefCEOSkill : public RefKind<RefCEOSkill> {
public:
    static constexpr std::string_view NAME = "RefCEOSkill";
    static constexpr std::string_view ASSET = "ceoskill";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefCEOSkill key:";

    int Index = 0;
    ::CEOSkillType CEOSkillType{};
    std::string Desc;
    float Add = 0.0f;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        CEOSkillType = GetEnum<::CEOSkillType>("CEOSkillType");
        Desc = GetString("Desc");
        Add = GetFloat("Add");
    }
};
