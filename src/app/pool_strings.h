// NUL-terminated texts kept in blocks of the small-block pool. A block is
// given back with PoolFree.
#pragma once

// A pool copy of text with its end mark; null for a null text or when the
// pool gives no block.
char* StrDupPool(const char* text);

// Appends text to the pool text in block and returns the block, which may
// have moved. A null block gives StrDupPool(text); a null or empty text gives
// the block unchanged. When the pool cannot grow the block, null is returned
// and block is left as it was, still owned by the caller.
char* StrAppendPool(char* block, const char* text);
