#pragma once

namespace OutputFiles::detail {

// `fd`, moved above the standard streams where it took one of their places (standard error was
// closed): the notice goes to standard error, never into a file the writer has open. -1 with
// errno where it cannot be moved; -1 stays -1.
int clearOfStandardStreams(int fd);

}  // namespace OutputFiles::detail
