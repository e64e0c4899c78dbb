#pragma once
// The game's bus over SendType. Senders with no values pass nothing (the shared empty array).
//   Send::SendMsg(SendType::GoldChange, {change, balance});
//   Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&FactoryMgr::OnSaveGame>(this));

#include "core/BaseSend.h"
#include "core/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void DropMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseDropMsg(type, callback);
    }
    static void SendMsg(SendType type, MsgArgs args = {}) { Instance().BaseSendMsg(type, args); }
    static void SendMsg(SendType type, std::initializer_list<MsgValue> args) {
        Instance().BaseSendMsg(type, MsgArgs(args.begin(), args.size()));
    }
};
