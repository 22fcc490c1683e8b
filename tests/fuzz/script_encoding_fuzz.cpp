// Script files' encoding detection. A file the studio opens must save back to
// the very same bytes, in the encoding it was read in; any other file is
// refused.
#include "fuzz_support.h"
#include "script_encoding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QString text;
    vantor::ScriptEncoding encoding;
    if (vantor::decodeScript(bytes, &text, &encoding))
        FUZZ_CHECK(vantor::encodeScript(text, encoding) == bytes);
    return 0;
}
