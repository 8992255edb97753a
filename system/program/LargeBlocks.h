#pragma once

namespace LargeBlocks {

// Lets every block of memory of 256 KB or more go back to the system as soon
// as it is freed. By default the C library raises that bound to the largest
// block freed so far, and keeps freed blocks under it: the lists a search
// sorts and merges again and again (megabytes each) would then hold on to
// about ten bytes a row more at the peak.
void returnToSystemWhenFreed();

} // namespace LargeBlocks
