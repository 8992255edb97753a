/*
 * Runs the shared content search on an already open descriptor once fstat shows a regular file.
 * The search reads through a FileReader that also watches the cancel flag.
 */
#include "system/content/ContentTester.h"

#include "system/files/FileReader.h"

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ContentTester::ContentTester(ContentQuery query, qsizetype chunkSize)
    : search_(std::move(query), chunkSize)
{
}

ContentOutcome ContentTester::testFd(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Read-ahead advice only helps a file that takes more than one read.
    if (status.st_size > search_.chunkSize())
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    FileReader file(fd, status.st_size, cancelled_);
    return search_.test(file);
}
