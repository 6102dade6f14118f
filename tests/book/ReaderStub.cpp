// Stand-in of a reader program for the publishing tests: publishing copies it and writes the
// book into its resources; it is never run.
int main() { return 0; }
