#pragma once
// The two currencies, as reward messages name them.

enum class CurrencyType { Cash = 0, Diamond = 1 };
