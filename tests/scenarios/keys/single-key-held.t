# F held: its substitute B is held, and F's autorepeat repeats B.
record:
	<record code="70" type="1" repeat="1" name="F" group="B">
		<item code="66" state="0" delay="0" name="B" />
	</record>
type:
	f down
	repeat f 3 30
	f up
expect:
	b down
	b repeat
	b repeat
	b repeat
	b up
