// A file that does not follow .clang-format, which the format check must
// report.
int Misformatted( int a,int b ){return a+b;}
