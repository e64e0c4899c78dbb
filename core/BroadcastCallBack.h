#pragma once
// A bus handler: a receiver and one of its methods taking the argument array. Two handlers are
// equal when receiver and method are the same, so re-creating one for the same pair finds it again.
//   BroadcastCallBack::Of<&MainWindow::OnFloorUnlock>(this)

#include "core/MsgValue.h"

class BroadcastCallBack {
public:
    template <auto Method, class Receiver> static BroadcastCallBack Of(Receiver* receiver) {
        return BroadcastCallBack(receiver, &Thunk<Method, Receiver>);
    }
    // Calls nothing: stands in for a handler whose receiver died during a dispatch.
    static BroadcastCallBack None() { return BroadcastCallBack(nullptr, &Nothing); }

    void operator()(MsgArgs args) const { m_invoke(m_receiver, args); }
    bool operator==(const BroadcastCallBack& other) const {
        return m_receiver == other.m_receiver && m_invoke == other.m_invoke;
    }
    const void* Receiver() const { return m_receiver; }

private:
    using Invoke = void (*)(void*, MsgArgs);
    BroadcastCallBack(void* receiver, Invoke invoke) : m_receiver(receiver), m_invoke(invoke) {}

    static void Nothing(void*, MsgArgs) {}

    // One function per (receiver type, method): its address is the method's identity.
    template <auto Method, class Receiver> static void Thunk(void* receiver, MsgArgs args) {
        (static_cast<Receiver*>(receiver)->*Method)(args);
    }

    void* m_receiver;
    Invoke m_invoke;
};
