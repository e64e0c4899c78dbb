#include "save/LocalSave.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <cstdlib>

LocalSave::LocalSave() {
    // Opening logs a line, so the logger is alive before the exit hook below and outlives it.
    m_store.Open(engine::Paths::SaveDir() / FILE_NAME);
    std::atexit(&LocalSave::CommitAtExit);
}

// Closing also folds the journal back into the file, so a finished run leaves one file behind.
void LocalSave::CommitAtExit() {
    if (HasInstance())
        Instance().m_store.Close();
}

void LocalSave::Update() { Instance().m_store.Update(); }

int LocalSave::GetInt(std::string_view key, int defaultValue) {
    return Instance().m_store.GetInt(key, defaultValue);
}

void LocalSave::SetInt(std::string_view key, int value) {
    Instance().m_store.SetInt(key, value);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Instance().m_store.GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    Instance().m_store.SetFloat(key, value);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Instance().m_store.GetString(key, defaultValue);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    Instance().m_store.SetString(key, value);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool LocalSave::HasKey(std::string_view key) {
    return Instance().m_store.HasKey(key);
}

void LocalSave::DeleteAll() {
    Instance().m_store.DeleteAll();
}

void LocalSave::SaveAll() {
    Instance().m_store.Flush();
}
