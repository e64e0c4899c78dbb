#include "app/bot/BotReport.h"

#include "app/bot/SessionPattern.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <sstream>

namespace bot {
namespace {

std::string Number(double value) {
    return engine::FormatFixed(value, 3);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + "\"";
}

} // namespace

void BotReport::Reach(const std::string& name, double game, double played) {
    if (!Reached(name))
        milestones.push_back({name, game, played});
}

bool BotReport::Reached(const std::string& name) const {
    for (const Milestone& m : milestones)
        if (m.name == name)
            return true;
    return false;
}

std::string BotReport::Table() const {
    std::ostringstream out;
    out << "Bot report (seed " << seed << ", sessions " << (sessions.empty() ? "always" : sessions)
        << ", ads " << engine::FormatShortest(adRate) << ")\n";
    out << "  milestone              game time       played time\n";
    for (const Milestone& m : milestones) {
        std::string name = m.name;
        name.resize(std::max<size_t>(name.size(), 22), ' ');
        std::string game = FormatDuration(m.gameSeconds);
        game.resize(std::max<size_t>(game.size(), 15), ' ');
        out << "  " << name << " " << game << " " << FormatDuration(m.playedSeconds) << "\n";
    }
    if (milestones.empty())
        out << "  (none reached)\n";
    out << "  run: game time " << FormatDuration(gameSeconds) << ", played " << FormatDuration(playedSeconds)
        << "\n";
    out << "  longest stretch without an affordable step (first 2 h of play): "
        << FormatDuration(longestDrySeconds);
    if (longestDrySeconds > 0.0)
        out << " from " << FormatDuration(longestDryFromSeconds) << " played";
    out << "\n";
    out << "  actions:";
    for (const auto& [name, count] : actions)
        out << " " << name << "=" << count;
    out << "\n";
    return out.str();
}

std::string BotReport::Json() const {
    std::ostringstream out;
    out << "{\n  \"seed\": " << seed
        << ",\n  \"sessions\": " << Quoted(sessions.empty() ? "always" : sessions)
        << ",\n  \"adRate\": " << Number(adRate) << ",\n  \"gameSeconds\": " << Number(gameSeconds)
        << ",\n  \"playedSeconds\": " << Number(playedSeconds)
        << ",\n  \"longestDrySeconds\": " << Number(longestDrySeconds)
        << ",\n  \"longestDryFromSeconds\": " << Number(longestDryFromSeconds) << ",\n  \"milestones\": [";
    for (size_t i = 0; i < milestones.size(); ++i)
        out << (i ? "," : "") << "\n    {\"name\": " << Quoted(milestones[i].name)
            << ", \"gameSeconds\": " << Number(milestones[i].gameSeconds)
            << ", \"playedSeconds\": " << Number(milestones[i].playedSeconds) << "}";
    out << "\n  ],\n  \"actions\": {";
    bool first = true;
    for (const auto& [name, count] : actions) {
        out << (first ? "" : ",") << "\n    " << Quoted(name) << ": " << count;
        first = false;
    }
    out << "\n  },\n  \"cashPerSecond\": [";
    for (size_t i = 0; i < rates.size(); ++i)
        out << (i ? "," : "") << "\n    {\"gameMinute\": " << Number(rates[i].gameMinute)
            << ", \"playedSeconds\": " << Number(rates[i].playedSeconds)
            << ", \"cash\": " << Number(rates[i].cash)
            << ", \"cashPerSecond\": " << Number(rates[i].cashPerSecond) << "}";
    out << "\n  ]\n}\n";
    return out.str();
}

std::string BotReport::Csv() const {
    std::ostringstream out;
    out << "game_minute,played_seconds,cash,cash_per_second\n";
    for (const RateSample& r : rates)
        out << Number(r.gameMinute) << "," << Number(r.playedSeconds) << "," << Number(r.cash) << ","
            << Number(r.cashPerSecond) << "\n";
    return out.str();
}

} // namespace bot
