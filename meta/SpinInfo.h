#pragma once
// One segment of the spin wheel and its prize: cash worth some seconds of the whole income, or
// diamonds.

class RefSpin;

class SpinInfo {
public:
    explicit SpinInfo(const RefSpin& row) : refSpin(&row) {}

    // Coin: the income of Value seconds; Item: 1; Diamond: Value.
    double GetRewardValue() const;
    // Pays the prize into the wallet (an Item pays nothing).
    void GetReward() const;

    const RefSpin* refSpin;
};
