# Writes OUTPUT, a C++ source defining the bytes of INPUT as tessel::<SYMBOL>
# and their count as tessel::<SYMBOL>Size.
file(READ "${INPUT}" Hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " Bytes "${Bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}.\n#include <cstddef>\n\nnamespace tessel {\n\nextern const unsigned char ${SYMBOL}[] = {\n  ${Bytes}\n};\nextern const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL});\n\n}  // namespace tessel\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
