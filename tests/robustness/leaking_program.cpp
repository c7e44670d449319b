// A program that leaks one block: the negative control showing that the
// memcheck run's options turn a definite leak into a failure.
#include <stdlib.h>

int main() {
  void* volatile block = malloc(64);
  block = nullptr;
  return block == nullptr ? 0 : 1;
}
