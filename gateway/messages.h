// Every message the plug-ins end a call with. Each is a fixed sentence that
// ends in one line feed and carries no values.
#ifndef GATEWAY_MESSAGES_H
#define GATEWAY_MESSAGES_H

namespace messages {

inline constexpr char kArgumentCount[] = "Exactly one input argument required.\n";
inline constexpr char kClass[] = "Input data has to be double.\n";
// Sparse storage holds only the nonzero values, not the H*W*3 block the
// kernels read.
inline constexpr char kSparse[] = "Input data has to be a full matrix, not a sparse one.\n";

// The shape message opens with the plug-in's kind word.
#define MESSAGES_SHAPE(kind_word) \
  kind_word " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"
inline constexpr char kVorliskShape[] = MESSAGES_SHAPE("sRGB");
inline constexpr char kTamberinShape[] = MESSAGES_SHAPE("Lab");
#undef MESSAGES_SHAPE

// Vorlisk's input range, raised at the first pixel with a component outside
// [0, 1].
inline constexpr char kRange[] = "sRGB input image has to be in the interval [0 1].\n";

// GNU Octave only: its dimensions are 64-bit, and one beyond the 32-bit
// range cannot be handed on to the 32-bit interface the gateway uses.
inline constexpr char kDimensions[] = "Array dimensions have to fit in 32-bit signed integers.\n";

}  // namespace messages

#endif  // GATEWAY_MESSAGES_H
