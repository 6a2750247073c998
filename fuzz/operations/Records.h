// The records a host hands to the library, made from the fuzz input: either raw bytes (text fields
// without terminators, any numbers) or put together from small pools of addresses, type names, mimic
// names and positions, so that calls meet the controllers and parameter views earlier calls made.
// Pools include texts that fill their field to the last byte.
#pragma once

#include "ByteReader.h"

#include <DerOde.h>

#include <platform/CString.h>

namespace fuzz {

APPLKEY MakeKey(ByteReader& in);
// A view description; name and mimic name usually those of key.
DERODEECT MakeView(ByteReader& in, const APPLKEY& key);
KIVPARID MakeParId(ByteReader& in);
// An address text as the host passes it to the calls that take a CString.
CString MakeAddress(ByteReader& in);
// A text of the input, embedded NULs and all; or one from a pool with empty and long texts.
CString MakeText(ByteReader& in);
// A value from the edges (NaN, infinities, the library's markers, tiny and huge) or any bit pattern.
float MakeValue(ByteReader& in);
// Zoom ratios, from reasonable to zero, negative and not a number.
float MakeRatio(ByteReader& in);

} // namespace fuzz
