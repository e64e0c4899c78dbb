#pragma once
// Records every message of the kinds asked for, in the order they were sent, with copies of
// their arguments.

#include "core/Send.h"
#include "core/Subscriptions.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testing_support {

class BusRecorder {
public:
    struct Record {
        SendType type;
        std::vector<MsgValue> args;
        MsgArgs Args() const { return MsgArgs(args.data(), args.size()); }
    };
    using Entry = Record;

    explicit BusRecorder(std::initializer_list<SendType> types) {
        for (SendType type : types) {
            m_taps.push_back(std::make_unique<Tap>(Tap{this, type}));
            m_subscriptions.Add<&Tap::On>(type, m_taps.back().get());
        }
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    const std::vector<Record>& Entries() const { return records; }
    int Count(SendType type) const {
        int count = 0;
        for (const Record& record : records)
            count += record.type == type ? 1 : 0;
        return count;
    }
    // The last message of the kind; fails the test (and gives three zero arguments) when there was none.
    const Record& Last(SendType type) const {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->type == type)
                return *it;
        ADD_FAILURE() << "no message " << SendTypeName(type);
        static const Record none{type, {MsgValue(0), MsgValue(0), MsgValue(0)}};
        return none;
    }
    std::vector<const Record*> All(SendType type) const {
        std::vector<const Record*> found;
        for (const Record& record : records)
            if (record.type == type)
                found.push_back(&record);
        return found;
    }
    std::vector<SendType> Kinds() const {
        std::vector<SendType> kinds;
        for (const Record& record : records)
            kinds.push_back(record.type);
        return kinds;
    }
    void Clear() { records.clear(); }

    std::vector<Record> records;

private:
    struct Tap {
        BusRecorder* owner;
        SendType type;
        void On(MsgArgs args) {
            owner->records.push_back({type, std::vector<MsgValue>(args.begin(), args.end())});
        }
    };
    std::vector<std::unique_ptr<Tap>> m_taps;
    Subscriptions m_subscriptions; // after the taps: goes first
};

} // namespace testing_support
