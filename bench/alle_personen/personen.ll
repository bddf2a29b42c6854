/* Every person of the database with name and birth date, one a line. */
proc main ()
{
  forindi (p, n) {
    name(p) " " date(birth(p)) "\n"
  }
}
