// The key bytes a backend has read but not yet handed out, oldest first:
// the byte stream a DOS getch would give.
#pragma once

#include "platform/window.h"

class KeyQueue {
 public:
  bool empty() const { return count_ == 0; }
  void clear() { head_ = count_ = 0; }

  // Each push queues its bytes whole or not at all and returns how many it
  // queued: 0 when they do not fit.
  int push(unsigned char b) { return push_key(KeyBytes{1, {b, 0}}); }
  int push_extended(int scan) {
    return push_key(KeyBytes{2, {0, static_cast<unsigned char>(scan)}});
  }
  int push_key(const KeyBytes& k) {
    if (count_ + k.count > Size) return 0;
    for (int i = 0; i < k.count; ++i) bytes_[(head_ + count_++) % Size] = k.bytes[i];
    return k.count;
  }

  // The oldest byte; only when the queue is not empty.
  unsigned char pop() {
    unsigned char b = bytes_[head_];
    head_ = (head_ + 1) % Size;
    --count_;
    return b;
  }

 private:
  static constexpr int Size = 64;  // far more than one event or key gives
  unsigned char bytes_[Size];
  int head_ = 0;   // index of the oldest byte
  int count_ = 0;  // bytes queued, 0..Size
};
