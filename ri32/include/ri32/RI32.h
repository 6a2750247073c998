// The whole interface of the maker's library: record reads, texts and the tree control class.
#pragma once

#include <ri32/Database.h>
#include <ri32/Texts.h>
#include <ri32/TreeCtrlEx.h>
